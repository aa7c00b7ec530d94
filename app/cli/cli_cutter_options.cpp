// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/cli/cli_cutter_options.h"

#include "app/cli/cli_option_values.h"

#include <cctype>
#include <charconv>

namespace {

// "N=#RRGGBB": pen N (1 to 8) gets that colour.
bool Parse_Pen(const std::string& text, TCutter_Options& o)
{
    if (text.size() != 9 || text[1] != '=' || text[2] != '#' || text[0] < '1' || text[0] > '8')
        return false;
    unsigned rgb = 0;
    auto [end, ec] = std::from_chars(text.data() + 3, text.data() + 9, rgb, 16);
    if (ec != std::errc() || end != text.data() + 9)
        return false;
    // Stored red in the low byte.
    const TColor c = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
    o.Pen_Color[static_cast<size_t>(text[0] - '1')] = c;
    return true;
}

bool Parse_Serial(const std::string& text, TSerial_Setup& s)
{
    // "8N1" style: data bits, parity, stop bits.
    if (text.size() != 3 || text[0] < '5' || text[0] > '8' || (text[2] != '1' && text[2] != '2'))
        return false;
    const char p = static_cast<char>(std::toupper(static_cast<unsigned char>(text[1])));
    if (p != 'N' && p != 'E' && p != 'O')
        return false;
    s.Data_Bits = text[0] - '0';
    s.Parity = p;
    s.Stop_Bits = text[2] - '0';
    return true;
}

bool Parse_Flow(const std::string& text, TFlow_Control& f)
{
    if (text == "none")
        f = fcNone;
    else if (text == "rtscts")
        f = fcRts_Cts;
    else if (text == "xonxoff")
        f = fcXon_Xoff;
    else
        return false;
    return true;
}

}  // namespace

std::vector<TCli_Option_Row> Cutter_Cli_Rows()
{
    using O = TCli_Options;
    using S = const std::string;
    const TCli_Section c = csCutter;
    return {
        Cli_Value(c, "--overcut", "MM", "a length in mm, 0 to 100",
                  "cut closed objects on past their start by MM along\n"
                  "their own path (gpgl, dmpl, plt-pen, plt-merged, tsf)",
                  [](O& o, S& v) { return Read_Decimal(v, 0, 100, o.Cutter.Overcut_Mm); }),
        Cli_Value(c, "--blade-offset", "MM", "a length in mm, 0 to 10",
                  "drag-knife compensation for a blade tip trailing by\n"
                  "MM: segments extended, swivel arcs at sharp corners,\n"
                  "a swivel lead-in at each start (same formats)",
                  [](O& o, S& v) { return Read_Decimal(v, 0, 10, o.Cutter.Blade_Offset_Mm); }),
        Cli_Value(c, "--blade-angle", "DEG", "an angle in degrees, 0 to 180",
                  "corners turning by more than DEG get a swivel arc\n"
                  "(default 30)",
                  [](O& o, S& v) { return Read_Decimal(v, 0, 180, o.Cutter.Blade_Angle); }),
        Cli_Value(c, "--pen", "N=#RRGGBB", "N=#RRGGBB with N from 1 to 8",
                  "colour of pen N (1 to 8) of plt-pen; can be repeated",
                  [](O& o, S& v) { return Parse_Pen(v, o.Cutter); }),
        Cli_Flag(c, "--nearest-pen",
                 "in plt-pen a stroke colour matching no pen takes the\n"
                 "nearest pen (RGB distance) instead of SP0",
                 [](O& o) { o.Cutter.Nearest_Pen = true; }),
        Cli_Value(c, "--send", "DEVICE", "a device or tcp:HOST:PORT",
                  "send the saved file (one --format) to a cutter: a\n"
                  "serial port (/dev/ttyUSB0), a printer device\n"
                  "(/dev/usb/lp0) or tcp:HOST:PORT (raw, as port 9100)",
                  [](O& o, S& v) {
                      o.Cutter.Send_Device = v;
                      return !v.empty();
                  }),
        Cli_Value(c, "--baud", "N", "a baud rate from 50 to 4000000", "serial speed (default 9600)",
                  [](O& o, S& v) { return Read_Whole(v, 50, 4000000, o.Cutter.Serial.Baud); }),
        Cli_Value(c, "--serial", "8N1", "data bits, parity and stop bits like 8N1",
                  "serial data bits (5-8), parity (N, E, O), stop bits",
                  [](O& o, S& v) { return Parse_Serial(v, o.Cutter.Serial); }),
        Cli_Value(c, "--flow", "MODE", "none, rtscts or xonxoff",
                  "serial flow control: none (default), rtscts, xonxoff",
                  [](O& o, S& v) { return Parse_Flow(v, o.Cutter.Serial.Flow); }),
        Cli_Value(c, "--send-timeout", "S", "seconds from 1 to 3600",
                  "give up when the device takes no data for S seconds\n"
                  "(default 30)",
                  [](O& o, S& v) { return Read_Whole(v, 1, 3600, o.Cutter.Send_Timeout_S); }),
    };
}
