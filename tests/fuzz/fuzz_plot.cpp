// SPDX-License-Identifier: AGPL-3.0-or-later
// Fuzz target "plot": a plot file read back as the overlay, through the
// DMPL normalising, the language test and the four readers.
//
// Input: one settings byte, then the file's bytes.
//   bits 0-2 plot unit, bits 3-5 orientation mode (6 and 7 are no mode),
//   bits 6-7 reader: 0 picked by content as a dropped file is,
//   1 GP-GL, 2 DMPL, 3 PLT and then TSF, each on the same lines.
#include "fuzz_input.h"
#include "output/plot_read.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    TPDF_PathCore& core = Fuzz_Core();
    const auto unit = static_cast<TPlot_Unit>(data[0] & 7);
    const int mode = (data[0] >> 3) & 7;
    const int reader = data[0] >> 6;

    TPlot_Source src;
    src.File_Name = "fuzz.plt";
    TStrings lines = Fuzz_Lines(data + 1, size - 1);
    src.Line_No.resize(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        src.Line_No[i] = static_cast<int>(i) + 1;
    Normalize_DMPL(lines, &src.Line_No);

    core.Plts_Clear();
    switch (reader) {
    case 0:
        Read_Plot_Lines(core, lines, unit, core.Plts_, mode, &src);
        break;
    case 1:
        Read_GPGL(core, lines, unit, core.Plts_, mode, &src);
        break;
    case 2:
        Read_DMPL(core, lines, unit, core.Plts_, mode, &src);
        break;
    default:
        Read_PLT(core, lines, unit, core.Plts_, mode, &src);
        Read_TSF(core, lines, unit, core.Plts_, mode, &src);
        break;
    }
    TPDF_PathCore::Objs_Set_Color(core.Plts_, 0x8000FF, 0x8000FF);
    TPDF_PathCore::Objs_Set_Owner(core.Plts_, &core.Plts_);
    core.Plts_Clear();
    return 0;
}
