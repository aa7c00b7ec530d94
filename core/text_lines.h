// Cutting a text file into lines the way every reader of the program does.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// Appends the lines of text, split at CR, LF and CR LF, a leading UTF-8 byte
// order mark dropped. False when the text holds more than max_lines lines;
// lines then holds the first max_lines of them.
bool Split_Text_Lines(std::string_view text, std::vector<std::string>& lines,
                      std::size_t max_lines = std::numeric_limits<std::size_t>::max());
