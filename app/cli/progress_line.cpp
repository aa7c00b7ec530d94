// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/cli/progress_line.h"

#include <iostream>
#include <unistd.h>

namespace {
// Draws and erases a single status line; the constructor decides once whether it may appear at
// all, and other output must wait for Clear.
constexpr std::chrono::milliseconds Progress_Delay{500};
constexpr std::size_t Progress_Width = 78;
}  // namespace

TProgress_Line::TProgress_Line(std::ostream& out, int fd, bool quiet)
    : Out_(out), On_(!quiet && &out == &std::cerr && ::isatty(fd) == 1), Start_(std::chrono::steady_clock::now())
{
}

void TProgress_Line::Show(const std::string& text)
{
    // Text_ counts only while the line stands: after Clear the same text is drawn again.
    if (!On_ || std::chrono::steady_clock::now() - Start_ < Progress_Delay || (Shown_ && text == Text_))
        return;
    Text_ = text;
    // Cut to one terminal line, so that "\r" always returns to its start.
    Out_ << "\r\033[K" << text.substr(0, Progress_Width) << std::flush;
    Shown_ = true;
}

void TProgress_Line::Clear()
{
    if (!Shown_)
        return;
    Out_ << "\r\033[K" << std::flush;
    Shown_ = false;
}
