// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/cli/cli_cutter_options.h"

#include <charconv>
#include <cmath>

namespace {

bool Parse_Number(const std::string& text, double lo, double hi, float& out)
{
    if (text.empty() || text[0] == '+' || text[0] == '-')
        return false;
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v < lo || v > hi)
        return false;
    out = static_cast<float>(v);
    return true;
}

bool Parse_Int(const std::string& text, int lo, int hi, int& out)
{
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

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

const std::map<std::string, TCutter_Cli_Option>& Cutter_Cli_Options()
{
    using O = TCutter_Options;
    using S = const std::string;
    static const std::map<std::string, TCutter_Cli_Option> opts{
        {"--overcut", {"a length in mm, 0 to 100", [](O& o, S& v) { return Parse_Number(v, 0, 100, o.Overcut_Mm); }}},
        {"--blade-offset", {"a length in mm, 0 to 10", [](O& o, S& v) { return Parse_Number(v, 0, 10, o.Blade_Offset_Mm); }}},
        {"--blade-angle", {"an angle in degrees, 0 to 180", [](O& o, S& v) { return Parse_Number(v, 0, 180, o.Blade_Angle); }}},
        {"--pen", {"N=#RRGGBB with N from 1 to 8", [](O& o, S& v) { return Parse_Pen(v, o); }}},
        {"--send", {"a device or tcp:HOST:PORT", [](O& o, S& v) { o.Send_Device = v; return !v.empty(); }}},
        {"--baud", {"a baud rate from 50 to 4000000", [](O& o, S& v) { return Parse_Int(v, 50, 4000000, o.Serial.Baud); }}},
        {"--serial", {"data bits, parity and stop bits like 8N1", [](O& o, S& v) { return Parse_Serial(v, o.Serial); }}},
        {"--flow", {"none, rtscts or xonxoff", [](O& o, S& v) { return Parse_Flow(v, o.Serial.Flow); }}},
        {"--send-timeout", {"seconds from 1 to 3600", [](O& o, S& v) { return Parse_Int(v, 1, 3600, o.Send_Timeout_S); }}},
    };
    return opts;
}

const std::map<std::string, std::function<void(TCutter_Options&)>>& Cutter_Cli_Flags()
{
    static const std::map<std::string, std::function<void(TCutter_Options&)>> flags{
        {"--nearest-pen", [](TCutter_Options& o) { o.Nearest_Pen = true; }},
    };
    return flags;
}

std::string Cutter_Cli_Usage()
{
    return "Cutter (all off by default; files are then written as without them):\n"
           "  --overcut MM         cut closed objects on past their start by MM along\n"
           "                       their own path (gpgl, dmpl, plt-pen, plt-merged, tsf)\n"
           "  --blade-offset MM    drag-knife compensation for a blade tip trailing by\n"
           "                       MM: segments extended, swivel arcs at sharp corners,\n"
           "                       a swivel lead-in at each start (same formats)\n"
           "  --blade-angle DEG    corners turning by more than DEG get a swivel arc\n"
           "                       (default 30)\n"
           "  --pen N=#RRGGBB      colour of pen N (1 to 8) of plt-pen; can be repeated\n"
           "  --nearest-pen        in plt-pen a stroke colour matching no pen takes the\n"
           "                       nearest pen (RGB distance) instead of SP0\n"
           "  --send DEVICE        send the saved file (one --format) to a cutter: a\n"
           "                       serial port (/dev/ttyUSB0), a printer device\n"
           "                       (/dev/usb/lp0) or tcp:HOST:PORT (raw, as port 9100)\n"
           "  --baud N             serial speed (default 9600)\n"
           "  --serial 8N1         serial data bits (5-8), parity (N, E, O), stop bits\n"
           "  --flow MODE          serial flow control: none (default), rtscts, xonxoff\n"
           "  --send-timeout S     give up when the device takes no data for S seconds\n"
           "                       (default 30)\n";
}
