// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/save_name.h"

#include "app/file_kind.h"
#include "core/text_format.h"

namespace {

// A layer name is the document author's text; a "/" in it would put the
// stitch file into another folder, and a control character (a line break)
// would carry on into the lines that report the file's name.
std::string Name_Part(std::string s)
{
    for (char& c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '/' || b < 0x20 || b == 0x7F)
            c = '_';
    }
    return s;
}

}  // namespace

const TOut_Preset* Save_Preset(int entry)
{
    if (entry < 0 || entry >= static_cast<int>(Out_Presets.size()))
        return nullptr;
    return &Out_Presets[static_cast<std::size_t>(entry)];
}

std::string Save_File_Name(int entry, const std::string& doc_file, const std::string& layer, float stitch_len)
{
    const TOut_Preset* preset = Save_Preset(entry);
    if (!preset)
        return {};
    const std::string base = Strip_Ext(doc_file);
    if (preset->Param == ppStitch_Len)
        return base + "_" + Name_Part(layer) + "_" + Fmt("%2.1f", stitch_len) + "mm" + ".dst";
    return base + preset->Ending;
}

float Save_Param_Default(TPreset_Param param)
{
    switch (param) {
    case ppCurve_Res:
        return 0.02f;
    case ppStitch_Len:
        return 2.5f;
    case ppZero:
        break;
    }
    return 0;
}
