// SPDX-License-Identifier: AGPL-3.0-or-later
#include "output/cutter_lists.h"

#include "core/text_format.h"
#include "core/units.h"
#include "output/cutter_paths.h"

namespace {

double Lists_Length(const TPDF_PathCore& core)
{
    return Cut_Length(core.Regs_) + Cut_Length(core.ObjHs_) + Cut_Length(core.ObjFs_);
}

}  // namespace

bool Takes_Cutter_Paths(TOut_Format format)
{
    switch (format) {
    case ofGPGL:
    case ofDMPL:
    case ofPLT:
    case ofPLT_Pen:
    case ofPLT_Tarvex:
    case ofTSF:
        return true;
    default:
        return false;
    }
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

TCutter_Lists::TCutter_Lists(TPDF_PathCore& core, TOut_Format format) : Core_(core)
{
    if (!Takes_Cutter_Paths(format) || !core.Cutter.Changes_Paths())
        return;
    const double before = Lists_Length(core);
    // The blade starts pointing along +x and carries its direction from
    // each object to the next, through all lists in cutting order.
    TfPt blade{1, 0};
    Regs_ = Cutter_Objs(core.Regs_, core.Cutter, blade);
    ObjHs_ = Cutter_Objs(core.ObjHs_, core.Cutter, blade);
    ObjFs_ = Cutter_Objs(core.ObjFs_, core.Cutter, blade);
    std::swap(Regs_, core.Regs_);
    std::swap(ObjHs_, core.ObjHs_);
    std::swap(ObjFs_, core.ObjFs_);
    Swapped_ = true;
    const double after = Lists_Length(core);
    core.Debug_Msg(mcMsg, Cutter_Settings_Text(core.Cutter));
    core.Debug_Msg(mcMsg, "  Cut Length : " + Fmt("%4.3f", Pt_To_Mm(static_cast<float>(after))) + "mm (" +
                              Fmt("%+.3f", Pt_To_Mm(static_cast<float>(after - before))) + "mm)");
}

TCutter_Lists::~TCutter_Lists()
{
    if (!Swapped_)
        return;
    std::swap(Regs_, Core_.Regs_);
    std::swap(ObjHs_, Core_.ObjHs_);
    std::swap(ObjFs_, Core_.ObjFs_);
}
