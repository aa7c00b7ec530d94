// SPDX-License-Identifier: AGPL-3.0-or-later
#include "core/time_lap.h"

#include "core/text_format.h"

#include <chrono>

namespace {

using TClock = std::chrono::steady_clock;

std::int64_t Clock_Ticks() { return static_cast<std::int64_t>(TClock::now().time_since_epoch().count()); }

// Ticks per second of the monotonic clock.
std::int64_t Clock_Freq()
{
    return static_cast<std::int64_t>(TClock::period::den / TClock::period::num);
}

}  // namespace

void TTime_Lap::Lap_Start()
{
    Freq = Clock_Freq();
    Start = Clock_Ticks();
}

float TTime_Lap::Lap_Ms()
{
    Stop = Clock_Ticks();
    if (Stop <= Start || Freq <= 0) return 0;
    return static_cast<float>(static_cast<double>(Stop - Start) / static_cast<double>(Freq) * 1000.0);
}

std::string Ms_Text(float ms) { return Fmt("%4.1f", ms); }
