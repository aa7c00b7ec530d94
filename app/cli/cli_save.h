// Saving from the command line: the page written in the formats asked for,
// with the file names the main window's save button uses.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "app/cli/cli_options.h"
#include "app/cli/cli_report.h"

#include <iosfwd>
#include <optional>
#include <set>
#include <string>
#include <vector>

class TPDF_PathCore;

// The file entry is saved to: opts.Out, or the window's name for the
// document (in opts.Out_Dir when given). layer is the half-cut layer the
// stitch file is named after. A name in taken (written earlier in this run)
// gets the preset's short name before its extension, because plt-pen and
// plt-merged share one name and the second would replace the first.
std::string Cli_Save_Name(const TCli_Options& opts, int entry, const std::string& layer,
                          const std::set<std::string>& taken);

// The files of every entry of opts.Formats, in that order, as Cli_Save
// names them.
std::vector<std::string> Cli_Save_Names(const TCli_Options& opts, const std::string& layer);

// Saves every entry of opts.Formats in list order, the writers' messages
// going to out, then one line per entry: "- Plotter Saved :" + file, or
// "- Plotter Not Saved :" + file + " (" + why + ")" when no file was
// written. Stops at the first file that cannot be written and returns its
// error (Not_Writable when the --out-dir folder cannot be made), a one-line
// reason; that file is left as it was. Each entry whose cut
// layers hold nothing to cut adds a one-line warning to *empty; each file
// written is added to *saved. With job given, the bytes of the first file
// written that holds cut paths are kept there (for sending).
TError Cli_Save(TPDF_PathCore& core, const TCli_Options& opts, std::ostream& out,
                std::vector<std::string>* empty = nullptr, std::vector<TSaved_File>* saved = nullptr,
                std::optional<std::string>* job = nullptr);
