// Where a step sends its report lines: the core's message event, or any
// function of a line. A step that only reports takes this instead of the
// whole core; the core converts to it, so a caller passes the core as it is.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

class TPDF_PathCore;

class TLog_Sink {
public:
    // A template so that this header needs no more than the core's name:
    // the steps below the core (routers, passes) include it without
    // including the core. Only the core itself converts.
    template <typename Core, std::enable_if_t<std::is_same_v<Core, TPDF_PathCore>, int> = 0>
    // NOLINTNEXTLINE(google-explicit-constructor): the core is the usual sink.
    TLog_Sink(const Core& core) : Fn_([&core](const std::string& line) { core.Debug_Msg(line); })
    {
    }
    explicit TLog_Sink(std::function<void(const std::string&)> fn) : Fn_(std::move(fn)) {}

    void operator()(const std::string& line) const
    {
        if (Fn_)
            Fn_(line);
    }

private:
    std::function<void(const std::string&)> Fn_;
};
