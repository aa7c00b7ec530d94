// Where a step sends its report lines: the core's message event, or any
// function of a line. A step that only reports takes this instead of the
// whole core; the core converts to it, so a caller passes the core as it is.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/path_core.h"

#include <functional>
#include <string>
#include <utility>

class TLog_Sink {
public:
    // NOLINTNEXTLINE(google-explicit-constructor): the core is the usual sink.
    TLog_Sink(const TPDF_PathCore& core) : Fn_([&core](const std::string& line) { core.Debug_Msg(line); }) {}
    explicit TLog_Sink(std::function<void(const std::string&)> fn) : Fn_(std::move(fn)) {}

    void operator()(const std::string& line) const
    {
        if (Fn_)
            Fn_(line);
    }

private:
    std::function<void(const std::string&)> Fn_;
};
