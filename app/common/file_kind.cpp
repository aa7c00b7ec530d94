// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/common/file_kind.h"

#include "core/text_format.h"

#include <array>

namespace {

struct TKind_Text {
    const char* Text;
    TOut_Format Kind;
};

// The order matters: the first text found decides.
constexpr std::array<TKind_Text, 8> Kind_Texts{{
    {".PDF", ofPDF},
    {".AI", ofAI},
    {".GPGL", ofGPGL},
    {".DMPL", ofDMPL},
    {".PLT", ofPLT},
    {".TSF", ofTSF},
    {".DST", ofDST},
    {".MPF", ofMPF},
}};

}  // namespace

std::string File_Base_Name(const std::string& name)
{
    const auto slash = name.find_last_of('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

TOut_Format File_Kind(const std::string& name)
{
    const std::string upper = Upper_Ascii(File_Base_Name(name));
    for (const auto& k : Kind_Texts)
        if (upper.find(k.Text) != std::string::npos)
            return k.Kind;
    return ofNone;
}

bool Is_Doc_Kind(TOut_Format kind) { return kind == ofPDF || kind == ofAI; }

bool Is_Plot_Kind(TOut_Format kind) { return kind == ofGPGL || kind == ofDMPL || kind == ofPLT || kind == ofTSF; }

std::string Strip_Ext(const std::string& name)
{
    // Only the file's own name carries an extension: a dot in a folder
    // ("jobs.2024/card", "../card") would put the output outside that
    // folder, and a leading dot marks a hidden file, not an extension.
    const auto slash = name.find_last_of('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const auto dot = name.find_last_of('.');
    return dot == std::string::npos || dot <= start ? name : name.substr(0, dot);
}
