// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/cli/cli_option_table.h"

#include "app/cli/cli_cutter_options.h"
#include "app/cli/cli_option_values.h"
#include "app/cli/cli_option_rows.h"

#include <algorithm>
#include <limits>

TCli_Option_Row Cli_Flag(TCli_Section section, std::string name, std::string help,
                         std::function<void(TCli_Options&)> set)
{
    TCli_Option_Row row;
    row.Section = section;
    row.Name = std::move(name);
    row.Help = std::move(help);
    row.Apply = [set = std::move(set)](TCli_Options& o, const std::string&) {
        set(o);
        return true;
    };
    return row;
}

TCli_Option_Row Cli_Value(TCli_Section section, std::string name, std::string value, std::string what,
                          std::string help, TCli_Apply apply)
{
    TCli_Option_Row row;
    row.Section = section;
    row.Name = std::move(name);
    row.Value = std::move(value);
    row.What = std::move(what);
    row.Help = std::move(help);
    row.Apply = std::move(apply);
    return row;
}

TCli_Option_Row Run_Wide(TCli_Option_Row row)
{
    row.Run_Wide = true;
    return row;
}

const std::vector<TCli_Option_Row>& Cli_Option_Table()
{
    static const std::vector<TCli_Option_Row> table = [] {
        std::vector<TCli_Option_Row> rows;
        for (auto* part : {&Cli_Reading_Rows, &Cli_Making_Rows, &Cli_Saving_Rows, &Cutter_Cli_Rows, &Cli_Mode_Rows,
                           &Cli_Batch_Rows})
            for (TCli_Option_Row& row : part())
                rows.push_back(std::move(row));
        std::stable_sort(rows.begin(), rows.end(),
                         [](const TCli_Option_Row& a, const TCli_Option_Row& b) { return a.Section < b.Section; });
        return rows;
    }();
    return table;
}

const TCli_Option_Row* Cli_Option_Named(const std::string& name)
{
    for (const TCli_Option_Row& row : Cli_Option_Table())
        if (!row.Is_Files() && (row.Name == name || (!row.Short.empty() && row.Short == name)))
            return &row;
    return nullptr;
}
