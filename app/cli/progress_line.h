// One progress line on the terminal, rewritten in place ("[3/40] files
// done", "card.pdf: Loading Page - Build Objs"). Shown only on the
// program's standard error when that is a terminal and the user did not
// ask for quiet, and only once the work has taken about half a second, so
// short runs print nothing of it (and a caller's own stream never gets it).
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <chrono>
#include <iosfwd>
#include <string>

class TProgress_Line {
public:
    // out: where the line goes, used only when it is std::cerr; fd: the
    // descriptor behind it, asked whether it is a terminal.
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
    std::string Text_;
    std::chrono::steady_clock::time_point Start_;
};
