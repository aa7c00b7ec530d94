// One progress line on the terminal, rewritten in place ("[3/40] card.pdf:
// Build Objs"). Shown only when the stream is a terminal and the user did
// not ask for quiet, and only once the work has taken about half a second,
// so short runs print nothing of it.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <chrono>
#include <iosfwd>
#include <string>

class TProgress_Line {
public:
    // fd: the descriptor behind out, asked whether it is a terminal.
    TProgress_Line(std::ostream& out, int fd, bool quiet);
    ~TProgress_Line() { Clear(); }

    // Replaces the line's text (shown when the delay has passed).
    void Show(const std::string& text);
    // Removes the line, before other output is printed.
    void Clear();

private:
    std::ostream& Out_;
    bool On_ = false;
    bool Shown_ = false;
    std::chrono::steady_clock::time_point Start_;
};
