// SPDX-License-Identifier: AGPL-3.0-or-later
// Fuzz target "script": a layer's canvas script through the line parser,
// the object building and the whole pipeline (pre-processing, measuring,
// routing and every pass).
//
// Input: one settings byte, then the script text.
//   bits 0-1 route style, bits 2-3 route level, bit 4 near-object pass,
//   bit 5 marks from filled objects, bit 6 keep filled objects,
//   bit 7 read as the half-cut list (else the full-cut list).
#include "convert/pipeline.h"
#include "convert/script_reader.h"
#include "fuzz_input.h"

namespace {

void Apply_Settings(TPDF_PathCore& core, std::uint8_t s)
{
    core.Opti_Route_Style = static_cast<TRoute_Style>(s & 3);
    core.Opti_Route_Level = static_cast<TRoute_Level>((s >> 2) & 3);
    core.Options = TPDF_PathCore().Options;
    core.Options.Set(coOpti_Near, (s & 0x10) != 0);
    core.Options.Set(coOpti_RegFromObjs, (s & 0x20) != 0);
    core.Options.Set(coLoad_Inc_FillObj, (s & 0x40) != 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    TPDF_PathCore& core = Fuzz_Core();
    Apply_Settings(core, data[0]);
    TStrings lines = Fuzz_Lines(data + 1, size - 1);

    // Every line through the parser, the ones the reader would drop too.
    THTML5_Op_Tkn token;
    for (const std::string& line : lines)
        Parse_Script_Line(line, token);

    Keep_Script_Lines(lines);
    core.Objs_Clear_All();
    TObj_List& list = (data[0] & 0x80) ? core.ObjHs_ : core.ObjFs_;
    Run_Pipeline(core, list, 0.2f, lines);
    core.Objs_Clear_All();
    core.Info_FillObjs.clear();
    return 0;
}
