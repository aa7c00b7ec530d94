// SPDX-License-Identifier: AGPL-3.0-or-later
#include "output/cutter_lists.h"

#include "core/text_format.h"
#include "core/units.h"
#include "output/cutter_paths.h"

bool Takes_Cutter_Paths(TOut_Format format)
{
    return Out_Format_Info(format).Cutter_Paths;
}

std::string Pen_Settings_Text(const TCutter_Options& opt)
{
    std::string s;
    for (size_t i = 0; i < opt.Pen_Color.size(); ++i)
        if (opt.Pen_Color[i] != Default_Pen_Colors()[i])
            s += (s.empty() ? "" : ", ") + std::to_string(i + 1) + " " + Color_To_Hex(opt.Pen_Color[i]);
    if (opt.Nearest_Pen)
        s += std::string(s.empty() ? "" : ", ") + "Nearest Pen";
    return s.empty() ? s : "  Pens : " + s;
}

std::string Cutter_Settings_Text(const TCutter_Options& opt)
{
    std::string s;
    if (opt.Overcut_Mm > 0)
        s += "Overcut " + Fmt("%4.3f", opt.Overcut_Mm) + "mm";
    if (opt.Blade_Offset_Mm > 0)
        s += std::string(s.empty() ? "" : ", ") + "Blade Offset " + Fmt("%4.3f", opt.Blade_Offset_Mm) +
             "mm (swivel over " + Fmt("%1.1f", opt.Blade_Angle) + "deg)";
    return s.empty() ? s : "  Cutter : " + s;
}

TCutter_Lists Make_Cutter_Lists(const TObj_List& regs, const TCut_Sequence& cuts, const TCutter_Options& opt,
                                TStrings& log)
{
    double before = Cut_Length(regs);
    for (const TCut_List& c : cuts)
        before += Cut_Length(*c.List);
    // The blade starts pointing along +x.
    TfPt blade{1, 0};
    TCutter_Lists cut;
    cut.Regs = Cutter_Objs(regs, opt, blade);
    double after = Cut_Length(cut.Regs);
    for (const TCut_List& c : cuts) {
        cut.Cuts.push_back(Cutter_Objs(*c.List, opt, blade));
        after += Cut_Length(cut.Cuts.back());
    }
    log.push_back(Cutter_Settings_Text(opt));
    log.push_back("  Cut Length : " + Fmt("%4.3f", Pt_To_Mm(static_cast<float>(after))) + "mm (" +
                  Fmt("%+.3f", Pt_To_Mm(static_cast<float>(after - before))) + "mm)");
    return cut;
}
