// SPDX-License-Identifier: AGPL-3.0-or-later
#include "pty_pair.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

TPty_Pair::TPty_Pair()
{
    Master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (Master_ < 0 || grantpt(Master_) != 0 || unlockpt(Master_) != 0)
        return;
    if (const char* name = ptsname(Master_))
        Device_ = name;
    if (!Device_.empty())
        Slave_ = ::open(Device_.c_str(), O_RDWR | O_NOCTTY);
}

TPty_Pair::~TPty_Pair()
{
    if (Slave_ >= 0)
        ::close(Slave_);
    if (Master_ >= 0)
        ::close(Master_);
}

bool TPty_Pair::Raw_Xon_Xoff()
{
    termios t{};
    if (tcgetattr(Slave_, &t) != 0)
        return false;
    cfmakeraw(&t);
    t.c_iflag |= IXON;
    return tcsetattr(Slave_, TCSANOW, &t) == 0;
}

bool TPty_Pair::Cutter_Says(unsigned char c) { return ::write(Master_, &c, 1) == 1; }
