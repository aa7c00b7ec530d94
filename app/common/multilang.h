// SPDX-License-Identifier: AGPL-3.0-or-later
// The interface language table: lines of "number :: Korean :: English",
// where the number picks the control whose caption the line sets.
#pragma once

#include <string>
#include <vector>

struct TLang_Line {
    int No = 0;
    std::string Korean;
    std::string English;
};

// Parses the table text (CR LF or LF line ends). A line counts only when
// splitting it at every "::" gives exactly three pieces (each trimmed of
// blanks) and the first is a whole number; anything else is skipped, so a
// damaged line costs one caption, not the table.
std::vector<TLang_Line> Parse_MultiLang(const std::string& text);

// The object name of the control a table number sets; empty for numbers
// without a control (such as 22, and the messages from 1001 on).
std::string Lang_Control_Name(int no);

// The messages the window shows are table lines too, found by their
// English text so that the code reads as it shows in English: the line's
// text in the language asked, or english itself when no line holds it.
std::string Lang_Text(const std::vector<TLang_Line>& table, const std::string& english, bool in_english);
