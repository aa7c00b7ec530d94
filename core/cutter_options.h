// Settings for cutting machines rather than for the file format: the pen
// colours of HP-GL/2 jobs, overcut and drag-knife compensation, and the
// device a finished job is sent to. Every default leaves the written files
// as they are without these settings.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/geometry.h"

#include <array>
#include <string>

// How a serial port is set up for sending a job.
enum TFlow_Control : std::uint8_t { fcNone = 0, fcRts_Cts = 1, fcXon_Xoff = 2 };

struct TSerial_Setup {
    int Baud = 9600;
    int Data_Bits = 8;
    char Parity = 'N';  // 'N', 'E' or 'O'
    int Stop_Bits = 1;
    TFlow_Control Flow = fcNone;
};

struct TCutter_Options {
    // Closed objects are cut on past their start by this length (mm).
    float Overcut_Mm = 0;
    // Distance (mm) by which a drag knife's tip trails the holder's axis.
    float Blade_Offset_Mm = 0;
    // Corners that turn by more than this (degrees) get a swivel arc.
    float Blade_Angle = 30;
    // Pens 1..8 of HP-GL/2 jobs, red in the low byte.
    std::array<TColor, 8> Pen_Color{0x201F23, 0x73A703, 0x8D0CBD, 0x74A600, 0x8C00EC, 0x000000, 0x000000, 0x000000};
    // A stroke colour matching no pen exactly takes the nearest pen.
    bool Nearest_Pen = false;
    // Where "Send" writes the job ("" = not set), and how.
    std::string Send_Device;
    TSerial_Setup Serial;
    // Seconds a device may refuse data before sending gives up.
    int Send_Timeout_S = 30;

    // Whether the cut paths differ from the objects as built.
    bool Changes_Paths() const { return Overcut_Mm > 0 || Blade_Offset_Mm > 0; }
};

// The pen table of a job without settings of its own.
inline const std::array<TColor, 8>& Default_Pen_Colors()
{
    static const TCutter_Options defaults;
    return defaults.Pen_Color;
}
