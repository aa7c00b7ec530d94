// Stopwatch of the load and pipeline messages (monotonic clock).
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

struct TTime_Lap {
    std::int64_t Start = 0, Stop = 0, Freq = 0;
    std::string Lap_Text;

    void Lap_Start();
    // Milliseconds since Lap_Start; 0 when the clock did not advance.
    float Lap_Ms();
};

// Times are printed as "%4.1f".
std::string Ms_Text(float ms);
