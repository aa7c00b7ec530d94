// Sending a finished job to a cutter: a serial port set up as asked, a
// printer device, or a network cutter that takes raw bytes over TCP.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/cutter_options.h"
#include "core/error.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Called after every piece written: bytes sent so far and the total.
using TSend_Progress = std::function<void(std::size_t sent, std::size_t total)>;

// Writes bytes to opt.Send_Device. Kind None when every byte was taken,
// otherwise Send_Failed with why not (the device cannot be opened or set up, it is no
// character device, it took no data for opt.Send_Timeout_S seconds, or stop
// was set). Over TCP every byte must be acknowledged and the peer must close
// the connection cleanly within the timeout; a reset or an early close
// fails with the number of bytes the device took. Never waits longer than
// the timeout for the device.
TError Send_Job(const std::vector<unsigned char>& bytes, const TCutter_Options& opt,
                const TSend_Progress& progress = nullptr, const std::atomic<bool>* stop = nullptr);

// Empty when dev can name a device to send to, else why not: tcp:HOST:PORT
// with a port from 1 to 65535, or a path that is a character device (or
// not there yet: a cutter that is not plugged in is a failed send, not a
// wrong name).
std::string Send_Device_Problem(const std::string& dev);

// The device and, for one that may be a serial port (not tcp: nor a
// printer's lp device), its set-up, as the log shows them:
// "/dev/ttyUSB0 (9600 8N1, XON/XOFF)", "tcp:10.0.0.5:9100".
std::string Send_Setup_Text(const TCutter_Options& opt);

// Reads file and sends it as Send_Job does; Unreadable when the file
// cannot be read.
TError Send_File(const std::string& file, const TCutter_Options& opt, const TSend_Progress& progress = nullptr,
                 const std::atomic<bool>* stop = nullptr);
