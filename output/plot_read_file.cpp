// SPDX-License-Identifier: AGPL-3.0-or-later
// Reading a plot file as the overlay: loading its lines within the limits,
// telling the language from the content and colouring the result.
#include "output/plot_read_util.h"

#include "core/text_lines.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// ldMissing is returned without a message, while ldRefused comes after a Debug_Msg giving the
// reason. Read_Plot_File turns both into false.
enum TLoad { ldOk, ldMissing, ldRefused };

// The file's lines, split as every text file is.
TLoad Load_Lines(TPDF_PathCore& core, const std::string& name, TStrings& lines)
{
    // O_NONBLOCK: opening a FIFO must not hang; it is refused below.
    int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return ldMissing;
        core.Debug_Msg(mcMsg, "  Plot file " + name + ": " + std::strerror(errno));
        return ldRefused;
    }
    struct stat st {};
    std::string why;
    // The size reported by fstat rejects a large file before any buffer is allocated; the read
    // loop checks again by counting bytes.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        why = "not a regular file";
    else if (static_cast<std::size_t>(st.st_size) > Plot_Max_File_Bytes)
        why = "too large (" + std::to_string(st.st_size) + " bytes, at most " + std::to_string(Plot_Max_File_Bytes) +
              ")";
    std::string text;
    if (why.empty()) {
        // Never more than the limit, even when the file grows meanwhile.
        text.resize(Plot_Max_File_Bytes + 1);
        // The buffer holds one byte more than the limit, so got can exceed Plot_Max_File_Bytes by
        // exactly one, which is how a file that grew after fstat is recognised.
        std::size_t got = 0;
        for (ssize_t n; got < text.size(); got += static_cast<std::size_t>(n)) {
            n = read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) {
                // The continue still runs the loop's increment, so n must be 0 here or the -1
                // would be added to got.
                n = 0;
                continue;
            }
            if (n <= 0) {
                if (n < 0)
                    why = std::string("cannot be read: ") + std::strerror(errno);
                break;
            }
        }
        text.resize(got);
        if (why.empty() && got > Plot_Max_File_Bytes)
            why = "too large (more than " + std::to_string(Plot_Max_File_Bytes) + " bytes)";
    }
    close(fd);
    if (!why.empty()) {
        core.Debug_Msg(mcMsg, "  Plot file " + name + ": " + why);
        return ldRefused;
    }

    if (!Split_Text_Lines(text, lines, Plot_Max_Lines)) {
        core.Debug_Msg(mcMsg, "  Plot file " + name + ": more than " + std::to_string(Plot_Max_Lines) + " lines");
        return ldRefused;
    }
    return ldOk;
}

bool Text_Has(const TStrings& lines, std::string_view what)
{
    for (const std::string& l : lines)
        if (l.find(what) != std::string::npos)
            return true;
    return false;
}

// The command a line starts with, by its first two characters: "B", "D",
// "M", "U", "BZ", or "" for anything else.
std::string Line_Command(const std::string& line)
{
    // Cutting to two characters before trimming lets "D 10,20" become "D".
    std::string s = Plot_Upper(Plot_Trim(std::string_view(line).substr(0, 2)));
    auto is_cmd = [](char c) { return c == 'B' || c == 'D' || c == 'M' || c == 'U'; };
    if (s.size() == 1 && is_cmd(s[0]))
        return s;
    if (s == "BZ")
        return s;
    // A coordinate may follow the letter directly: "u5" and "U-3" both give "U", while "U," and
    // "PU" give "".
    if (s.size() == 2 && is_cmd(s[0]) && (s[1] == '-' || (s[1] >= '0' && s[1] <= '9')))
        return s.substr(0, 1);
    return "";
}

}  // namespace

// The first matching test wins, so the order matters: a "PU" anywhere in a line selects PLT before
// line starts are looked at, and a text with M, D and U lines is read as GP-GL. When nothing
// matches, list is left as it was.
void Read_Plot_Lines(TPDF_PathCore& core, const TStrings& lines, TPlot_Unit unit, TObj_List& list, int mode,
                     const TPlot_Source* src)
{
    if (Text_Has(lines, "<BegGroup"))
        return Read_TSF(core, lines, unit, list, mode, src);
    if (Text_Has(lines, "IN") || Text_Has(lines, "SP") || Text_Has(lines, "PU"))
        return Read_PLT(core, lines, unit, list, mode, src);
    bool m = false, d = false, bz = false, u = false;
    for (const std::string& l : lines) {
        std::string c = Line_Command(l);
        m |= c == "M";
        d |= c == "D";
        bz |= c == "BZ";
        u |= c == "U";
    }
    if (m && (d || bz))
        return Read_GPGL(core, lines, unit, list, mode, src);
    if (u && d)
        return Read_DMPL(core, lines, unit, list, mode, src);
}

bool Read_Plot_File(TPDF_PathCore& core, const std::string& file_name, TPlot_Unit unit, TColor colour, int mode)
{
    TPlot_Source src;
    src.File_Name = file_name;
    TStrings lines;
    if (Load_Lines(core, file_name, lines) != ldOk)
        return false;
    // Normalize_DMPL rewrites this table together with the lines, so messages still name the line
    // in the file after compact text has been cut up.
    src.Line_No.resize(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        src.Line_No[i] = static_cast<int>(i) + 1;
    // This has to come before the language is chosen: Line_Command does not accept "U,100,200",
    // but it does accept the rewritten "U 100,200".
    Normalize_DMPL(lines, &src.Line_No);
    Read_Plot_Lines(core, lines, unit, core.Plts_, mode, &src);
    TPDF_PathCore::Objs_Set_Color(core.Plts_, colour, colour);
    TPDF_PathCore::Objs_Set_Owner(core.Plts_, &core.Plts_);
    return !core.Plts_.empty();
}
