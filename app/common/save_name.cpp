// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/common/save_name.h"

#include "app/common/file_kind.h"
#include "core/text_format.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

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

// The stitch length as the name shows it: one decimal when that is the
// whole value (2.5 stays "2.5"), otherwise as many as it takes, so that
// 2.501 and 2.504 do not both become "2.5" and one file replace the other.
std::string Stitch_Text(float mm)
{
    const std::string short_text = Fmt("%2.1f", mm);
    if (std::strtof(short_text.c_str(), nullptr) == mm)
        return short_text;
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, mm, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buf, end) : short_text;
}

// A file name holds at most 255 bytes. The room kept below that lets a
// clash with another entry's name add the format's name.
constexpr std::size_t Name_Bytes = 255 - 16;

std::string Hex32(std::uint32_t v)
{
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

// FNV-1a of the whole name: two long names that share their first bytes
// still get different files.
std::uint32_t Name_Hash(const std::string& s)
{
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s)
        h = (h ^ c) * 16777619u;
    return h;
}

// The layer part of the stitch file's name, cut to room bytes (whole UTF-8
// characters) plus "~" and a checksum of the whole name when it is longer.
std::string Layer_Part(const std::string& layer, std::size_t room, bool* cut)
{
    std::string part = Name_Part(layer);
    if (cut)
        *cut = false;
    if (part.size() <= room)
        return part;
    if (cut)
        *cut = true;
    const std::string tail = "~" + Hex32(Name_Hash(layer));
    std::size_t keep = room > tail.size() ? room - tail.size() : 0;
    while (keep > 0 && (static_cast<unsigned char>(part[keep]) & 0xC0) == 0x80)
        --keep;
    return part.substr(0, keep) + tail;
}

std::string Stitch_Name(const std::string& doc_file, const std::string& layer, float stitch_len, bool* cut)
{
    const std::string base = Strip_Ext(doc_file);
    const std::string tail = "_" + Stitch_Text(stitch_len) + "mm" + ".dst";
    const std::size_t fixed = File_Base_Name(base).size() + 1 + tail.size();
    const std::size_t room = fixed < Name_Bytes ? Name_Bytes - fixed : 0;
    return base + "_" + Layer_Part(layer, room, cut) + tail;
}

}  // namespace

bool Stitch_Layer_Cut(const std::string& doc_file, const std::string& layer, float stitch_len)
{
    bool cut = false;
    Stitch_Name(doc_file, layer, stitch_len, &cut);
    return cut;
}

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
        return Stitch_Name(doc_file, layer, stitch_len, nullptr);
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
