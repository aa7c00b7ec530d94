// SPDX-License-Identifier: AGPL-3.0-or-later
// The options of the cut lists' modes: how each list is cut, how many
// times, at what speed and force, and the perforation pattern.
#include "app/cli/cli_option_rows.h"
#include "app/cli/cli_option_values.h"

#include <functional>

namespace {

using TEach_Mode = std::function<void(TCut_Mode&)>;

// Speed, force and passes are set for every list alike.
void For_Each_List(TCut_Modes& m, const TEach_Mode& set)
{
    set(m.Half);
    set(m.Full);
    set(m.Perf);
    set(m.Crease);
}

// "CUT,TIE" in mm, both above 0: a tie of 0 would cut the line through.
bool Parse_Perforation(const std::string& text, TCut_Modes& m)
{
    const size_t comma = text.find(',');
    if (comma == std::string::npos)
        return false;
    float cut = 0, tie = 0;
    if (!Read_Decimal(text.substr(0, comma), 0, 1000, cut) || !Read_Decimal(text.substr(comma + 1), 0, 1000, tie))
        return false;
    if (!(cut > 0) || !(tie > 0))
        return false;
    m.Perf_Cut_Mm = cut;
    m.Perf_Tie_Mm = tie;
    return true;
}

TCli_Option_Row Mode_Row(const char* name, const char* list, TCut_Mode TCut_Modes::*which)
{
    return Cli_Value(csCutter, name, "MODE", "cut, perforate, crease or draw",
                     std::string("how the ") + list +
                         " is cut: cut (default), perforate,\n"
                         "crease (the crease tool) or draw (the pen)",
                     [which](TCli_Options& o, const std::string& v) {
                         return Mode_Kind_Named(v, (o.Modes.*which).Mode);
                     });
}

TCli_Option_Row Tool_Row(const char* name, const char* help, int TCut_Modes::*which)
{
    return Cli_Value(csCutter, name, "N", "a tool number from 1 to 8", help,
                     [which](TCli_Options& o, const std::string& v) {
                         return Read_Whole(v, 1, 8, o.Modes.*which);
                     });
}

}  // namespace

std::vector<TCli_Option_Row> Cli_Mode_Rows()
{
    using O = TCli_Options;
    using S = const std::string;
    const TCli_Section c = csCutter;
    return {
        Mode_Row("--half-mode", "half cut", &TCut_Modes::Half),
        Mode_Row("--full-mode", "full cut", &TCut_Modes::Full),
        Cli_Value(c, "--passes", "N", "a number of passes from 1 to 9",
                  "cut every object N times in a row (all lists)",
                  [](O& o, S& v) {
                      int n = 1;
                      if (!Read_Whole(v, 1, Max_Passes, n))
                          return false;
                      For_Each_List(o.Modes, [n](TCut_Mode& m) { m.Passes = n; });
                      return true;
                  }),
        Cli_Value(c, "--speed", "N", "a speed from 1 to 999",
                  "cutting speed written as the machine takes it:\n"
                  "gpgl !N, plt VSN, dmpl VN (all lists)",
                  [](O& o, S& v) {
                      int n = 0;
                      if (!Read_Whole(v, 1, 999, n))
                          return false;
                      For_Each_List(o.Modes, [n](TCut_Mode& m) { m.Speed = n; });
                      return true;
                  }),
        Cli_Value(c, "--force", "N", "a force from 1 to 999",
                  "knife force written as the machine takes it:\n"
                  "gpgl FXN, plt FSN (all lists)",
                  [](O& o, S& v) {
                      int n = 0;
                      if (!Read_Whole(v, 1, 999, n))
                          return false;
                      For_Each_List(o.Modes, [n](TCut_Mode& m) { m.Force = n; });
                      return true;
                  }),
        Cli_Value(c, "--perforation", "CUT,TIE", "two lengths in mm like 5,1, both above 0: a tie of 0 would cut through",
                  "perforation pattern of lists in perforate mode: cut\n"
                  "CUT mm, leave TIE mm uncut (default 5,1)",
                  [](O& o, S& v) { return Parse_Perforation(v, o.Modes); }),
        Tool_Row("--crease-tool", "tool of crease lists (default 3)", &TCut_Modes::Crease_Tool),
        Tool_Row("--draw-pen", "pen of draw lists (default 2)", &TCut_Modes::Draw_Pen),
        Tool_Row("--knife-tool", "knife a cut list takes back after another tool\n(default 1)",
                 &TCut_Modes::Cut_Tool),
    };
}
