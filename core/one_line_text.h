// SPDX-License-Identifier: AGPL-3.0-or-later
// Text that comes from an input file (a layer name, a QR code) and is
// written into a line of an output file or of the program's messages.
#pragma once

#include <string>
#include <string_view>

// text with every control character (the bytes 0x00 to 0x1F and 0x7F)
// replaced by a blank: it then stays on its one line, cannot end a comment
// or a command there, and cannot start one of its own. Other bytes,
// UTF-8 sequences included, are kept.
std::string One_Line_Text(std::string_view text);

// A layer name as the messages show it: One_Line_Text, except that a NUL
// byte, which a name may hold, shows as the two characters "\0" rather
// than a blank, so the name is seen as it was read (and can be given back
// in that form, see --half-cut).
std::string Shown_Name(std::string_view text);
