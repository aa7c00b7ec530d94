// The options of vantrel-cli, one row each: reading the command line, the
// options a batch hands to its workers and the --help text all come from
// these rows, so that a new option is one more row.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "app/cli/cli_options.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The headed parts of --help, in the order they are shown.
enum TCli_Section : std::uint8_t { csMain, csMake, csSave, csOverlay, csCutter, csBatch, csReport };

// Takes an option's value ("" for a flag) into the options; false when the
// value is not acceptable.
using TCli_Apply = std::function<bool(TCli_Options&, const std::string&)>;

struct TCli_Option_Row {
    TCli_Section Section = csMain;
    // "--page"; a name without the leading "-" stands for the files.
    std::string Name;
    // The value's place in --help ("N"); empty for a flag.
    std::string Value;
    // What the value should be, for the error lines.
    std::string What;
    // The --help text, lines apart by "\n" (none at the end).
    std::string Help;
    TCli_Apply Apply;
    // For the run as a whole, not handed on to a batch's workers.
    bool Run_Wide = false;
    // The one-letter spelling of a flag ("-h"), not shown in --help.
    std::string Short;

    bool Is_Flag() const { return Value.empty(); }
    bool Is_Files() const { return Name.empty() || Name[0] != '-'; }
};

// Rows of a flag and of an option with a value.
TCli_Option_Row Cli_Flag(TCli_Section section, std::string name, std::string help,
                         std::function<void(TCli_Options&)> set);
TCli_Option_Row Cli_Value(TCli_Section section, std::string name, std::string value, std::string what,
                          std::string help, TCli_Apply apply);
// The same row, kept back from a batch's workers.
TCli_Option_Row Run_Wide(TCli_Option_Row row);

// Every row, in --help order.
const std::vector<TCli_Option_Row>& Cli_Option_Table();
// The row named name (long or one-letter spelling), or nullptr.
const TCli_Option_Row* Cli_Option_Named(const std::string& name);
