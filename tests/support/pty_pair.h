// SPDX-License-Identifier: AGPL-3.0-or-later
// A pseudo-terminal pair standing in for a cutter on a serial port: the job
// goes to the slave as to the port, the test reads it from the master as
// the cutter would, and writes the cutter's XON/XOFF there.
#pragma once

#include <string>

class TPty_Pair {
public:
    // Opens both ends; Ok() says whether that worked. The slave stays open
    // for the pair's life, so its settings hold between a test's steps.
    TPty_Pair();
    ~TPty_Pair();
    TPty_Pair(const TPty_Pair&) = delete;
    TPty_Pair& operator=(const TPty_Pair&) = delete;

    bool Ok() const { return Master_ >= 0 && Slave_ >= 0; }
    int Master() const { return Master_; }
    int Slave() const { return Slave_; }
    // The slave's device path, as a user would give it.
    const std::string& Device() const { return Device_; }

    // Raw mode with XON/XOFF in force on the slave, as before a cutter's
    // first XOFF. False when the terminal refused the settings.
    bool Raw_Xon_Xoff();
    // The cutter sends one byte (0x13 XOFF, 0x11 XON).
    bool Cutter_Says(unsigned char c);

private:
    int Master_ = -1, Slave_ = -1;
    std::string Device_;
};
