// SPDX-License-Identifier: AGPL-3.0-or-later
// The --help text: the usage lines and what the program does, every row of
// the option table under its heading, then the forms, messages and exit
// statuses. The manual page is made from this text (cmake/CliManPage.cmake
// reads its shape: headings, "  --name VALUE   text" items and deeper
// continuation lines).
#include "app/cli/cli_option_table.h"

namespace {

// Where an item's text starts, and the longest name with its value that
// still leaves two blanks before it.
constexpr std::size_t Text_Column = 23;
constexpr std::size_t Widest_Label = Text_Column - 2 - 2;

const char* const Head =
    "Usage: vantrel-cli FILE [--page N] [options]\n"
    "       vantrel-cli FILE --format ENTRY [--out PATH | --out-dir DIR] [options]\n"
    "       vantrel-cli FILE... [--jobs N] [options]\n"
    "       vantrel-cli --watch IN --out-dir OUT --format ENTRY [--done DIR] [--failed DIR]\n"
    "\n"
    "Reads one page of a PDF or AI file as the main window does and prints\n"
    "the messages of every step, the registration marks found (origin, mark\n"
    "size and extent in mm) and the layers of the page. With --format it then\n"
    "saves the page as the main window's save button does.\n";

const char* const Tail =
    "Options also take the form --name=VALUE. Errors are reported on one line\n"
    "on standard error; warnings met while reading the document (a damaged\n"
    "content stream, a missing font, a repaired file) once each as\n"
    "\"warning: ...\" lines there.\n"
    "\n"
    "Exit status (of several files: 0 when every file gave 0, else 1):\n"
    "  0  the page was read and every file asked for was written\n"
    "  1  a file could not be read or written (one that cannot be written is\n"
    "     left as it was), there is no such page, or --send could not deliver\n"
    "     the whole job (stopped, timed out or no such device)\n"
    "  2  a bad command line\n"
    "  3  the page content could not be read in full: the report and the files\n"
    "     hold only what could be read\n"
    "  4  the files were saved, but the cut layers of a format held nothing to\n"
    "     cut (no such layer on the page, or only fills on it); a warning on\n"
    "     standard error names the layers. Such a file holds only the format's\n"
    "     fixed lines; a dst file is then not written at all (\"- Plotter Not\n"
    "     Saved\"). Also when a contour, weeding cuts or marks asked for could\n"
    "     not be made (nothing printed, off the page): then nothing is saved\n";

const char* Heading(TCli_Section section)
{
    switch (section) {
    case csMain: return "Options (defaults are the main window's at start-up):";
    case csMake: return "Cut lines and marks made for artwork without them:";
    case csSave: return "Saving:";
    case csOverlay: return "Overlay:";
    case csCutter: return "Cutter (all off by default; files are then written as without them):";
    case csBatch: return "Batch and hot folder:";
    case csReport: return "Report:";
    }
    return "";
}

// "  --page N             page to read ...", a label too wide for the
// column on a line of its own, and each further line of the text under
// the first.
std::string Item(const TCli_Option_Row& row)
{
    const std::string label = row.Is_Flag() ? row.Name : row.Name + " " + row.Value;
    const std::string indent(Text_Column, ' ');
    std::string text = "  " + label;
    if (label.size() > Widest_Label)
        text += "\n" + indent;
    else
        text += std::string(Text_Column - 2 - label.size(), ' ');
    for (char c : row.Help)
        text += c == '\n' ? "\n" + indent : std::string(1, c);
    return text + "\n";
}

}  // namespace

std::string Cli_Usage()
{
    std::string text = Head;
    bool first = true;
    TCli_Section shown = csMain;
    for (const TCli_Option_Row& row : Cli_Option_Table()) {
        if (first || row.Section != shown)
            text += std::string("\n") + Heading(row.Section) + "\n";
        first = false;
        shown = row.Section;
        text += Item(row);
    }
    return text + "\n" + Tail;
}
