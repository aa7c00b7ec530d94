// What kind of line a message is. A warning travels with its code and its
// bare text; the head it is shown with ("Warning : ", "MuPDF warning: ")
// is added only where the line is printed, so nothing reads it back out.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// mcWarn: a warning of ours; mcLib_Warn: one of the PDF library's.
enum TMsg_Code : std::uint8_t { mcMsg, mcDbg, mcErr, mcWarn, mcLib_Warn };

// A message with its code, kept for sending on later.
struct TMsg_Line {
    TMsg_Code Code = mcMsg;
    std::string Text;

    bool operator==(const TMsg_Line&) const = default;
};

inline bool Is_Warning(TMsg_Code code) { return code == mcWarn || code == mcLib_Warn; }

// The line as the message pane and the logs print it: a warning under its
// head, anything else as it is.
inline std::string Message_Line(TMsg_Code code, std::string_view text)
{
    std::string_view head = code == mcWarn ? "Warning : " : code == mcLib_Warn ? "MuPDF warning: " : "";
    std::string line(head);
    line += text;
    return line;
}
