// SPDX-License-Identifier: AGPL-3.0-or-later
#include "core/time_lap.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

TEST(TTime_Lap, Measures_Elapsed_Milliseconds)
{
    TTime_Lap lap;
    lap.Lap_Start();
    EXPECT_GT(lap.Freq, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    float ms = lap.Lap_Ms();
    EXPECT_GE(ms, 19.0f);
    EXPECT_GT(lap.Stop, lap.Start);
    // A later lap keeps counting from the same start.
    EXPECT_GE(lap.Lap_Ms(), ms);
}

TEST(TTime_Lap, Zero_When_Clock_Did_Not_Advance_Or_No_Frequency)
{
    TTime_Lap never;  // Lap_Start not called: no frequency
    EXPECT_EQ(never.Lap_Ms(), 0);
    TTime_Lap future;
    future.Lap_Start();
    future.Start += future.Freq * 3600;  // start an hour ahead of the clock
    EXPECT_EQ(future.Lap_Ms(), 0);
}

TEST(TTime_Lap, Text_Uses_Four_One)
{
    EXPECT_EQ(Ms_Text(3.14159f), " 3.1");
    EXPECT_EQ(Ms_Text(1234.56f), "1234.6");
    EXPECT_EQ(Ms_Text(0), " 0.0");
}

}  // namespace
