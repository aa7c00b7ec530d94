// SPDX-License-Identifier: AGPL-3.0-or-later
#include "output/mode_commands.h"

#include <vector>

namespace {

// The words of one language; "" where it has none.
struct TMode_Words {
    const char* Tool;
    const char* Speed;
    const char* Force;
};

TMode_Words Words_Of(TOut_Format format)
{
    switch (format) {
    case ofGPGL: return {"J", "!", "FX"};
    case ofDMPL:
    case ofPLT: return {"P", "V", ""};
    case ofPLT_Pen: return {"SP", "VS", "FS"};
    case ofPLT_Tarvex: return {"SP", "VS", "FS"};
    default: return {"", "", ""};
    }
}

// HP-GL/2 ends every instruction with ";"; the merged-run writer adds it
// itself between the words of its header.
const char* End_Of(TOut_Format format)
{
    return format == ofPLT_Pen ? ";" : "";
}

const char* Format_Name(TOut_Format format)
{
    for (const TOut_Preset& p : Out_Presets)
        if (p.Format == format)
            return p.Name;
    return format == ofPLT ? "plt" : "this format";
}

}  // namespace

TMode_Caps Mode_Caps(TOut_Format format)
{
    const TMode_Words w = Words_Of(format);
    return {*w.Tool != 0, *w.Speed != 0, *w.Force != 0};
}

TStrings Mode_Commands(TOut_Format format, const TCut_Mode& mode, const TCut_Modes& modes, int& tool)
{
    const TMode_Words w = Words_Of(format);
    const std::string end = End_Of(format);
    TStrings lines;
    // The pen plotter's writer gives the tool to every object itself, in
    // place of the pen of its colour.
    if (*w.Tool && format != ofPLT_Pen) {
        const int want = Tool_Of(mode.Mode, modes);
        if (want != 0 && want != tool)
            lines.push_back(w.Tool + std::to_string(want) + end);
        else if (want == 0 && tool != 0 && format != ofDMPL)
            // DMPL's pen line picks the knife again by itself.
            lines.push_back(w.Tool + std::to_string(modes.Cut_Tool) + end);
        tool = want;
    }
    if (*w.Speed && mode.Speed > 0)
        lines.push_back(w.Speed + std::to_string(mode.Speed) + end);
    if (*w.Force && mode.Force > 0)
        lines.push_back(w.Force + std::to_string(mode.Force) + end);
    return lines;
}

std::string Mode_Warning(TOut_Format format, const TCut_Sequence& cuts)
{
    const TMode_Caps caps = Mode_Caps(format);
    bool tool = false, speed = false, force = false;
    for (const TCut_List& c : cuts) {
        if (!c.List || c.List->empty())
            continue;
        tool |= !caps.Tool && (c.Mode.Mode == mkCrease || c.Mode.Mode == mkDraw);
        speed |= !caps.Speed && c.Mode.Speed > 0;
        force |= !caps.Force && c.Mode.Force > 0;
    }
    std::vector<std::string> what;
    if (tool)
        what.emplace_back("the crease or draw tool");
    if (speed)
        what.emplace_back("speed");
    if (force)
        what.emplace_back("force");
    if (what.empty())
        return {};
    std::string list = what[0];
    for (size_t i = 1; i < what.size(); ++i)
        list += (i + 1 == what.size() ? " or " : ", ") + what[i];
    return std::string(Format_Name(format)) + " has no command for " + list + ": written without " +
           (what.size() == 1 ? "it" : "them");
}
