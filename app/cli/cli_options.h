// The command line of vantrel-cli: one option for every setting a user
// changes in the main window, with the window's start-up values as defaults.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/core_types.h"
#include "core/cut_mode.h"
#include "core/cut_sources.h"
#include "core/cutter_options.h"
#include "core/made_cuts.h"
#include "output/plot_overlay_cli.h"

#include <optional>
#include <string>
#include <vector>

struct TCli_Options {
    // The first file given; Files holds them all, in order.
    std::string File;
    std::vector<std::string> Files;
    int Page = 1;
    // Layer names given by the user; without one the half-cut layer is the
    // first visible layer of the page, as in the window.
    std::optional<std::string> Half_Cut, Full_Cut;
    // The perforation and crease lists' sources; without one, the spot
    // colour the table names, when the page paints it.
    std::optional<std::string> Perf_Cut, Crease_Cut;
    // The spot colour names of each kind of cut.
    TSpot_Names Spot_Names;
    TRoute_Style Route = rsRoute_TSPOpt;
    // Seconds the best route may search.
    float Route_Time_S = 2;
    bool Same_Obj = true;
    bool Small_Obj = true;
    bool Adjust_Start = true;
    bool Line = true;
    bool Curve = true;
    bool Near = true;
    // Thresholds in mm, as the window's edit fields show them at start-up.
    float Small_Obj_Mm = 0.1f;
    float Line_Mm = 0.2f;
    float Curve_Mm = 1.0f;
    float Near_Mm = 5.0f;
    bool Include_Fill = false;
    int Rotate = 0;  // 0, 90, 180 or 270
    bool Flip_H = false;
    bool Flip_V = false;
    bool Print_Source = false;
    bool Help = false;

    // Entries of the window's output format list to save, in list order
    // and each once; empty saves nothing.
    std::vector<int> Formats;
    // The file to write (one format only), or the folder that receives the
    // window's file names; with neither the files go next to the document.
    std::optional<std::string> Out, Out_Dir;
    // The resolution field as the window shows it at start-up, and as the
    // DST entry sets it.
    float Curve_Res_Mm = 0.01f;
    float Stitch_Mm = 2.5f;

    // A plot file laid over the page after the result, read with this
    // entry of the window's plot-scale list.
    std::optional<std::string> Overlay;
    int Overlay_Preset = Overlay_Scale_Default;

    // Overcut, blade offset, pens and the device to send the job to.
    TCutter_Options Cutter;
    // The contour, weeding cuts and marks made for artwork without them.
    TMade_Cuts Made;
    // How each cut list is cut, and the perforation pattern.
    TCut_Modes Modes;

    // Batch and hot folder: worker processes at a time (0: one per
    // processor); the input folder watched, and the folders converted and
    // failed documents are moved to (default: "done" and "failed" in it).
    int Jobs = 0;
    std::optional<std::string> Watch, Done_Dir, Failed_Dir;
    // Seconds a dropped file must stay unchanged before it is read, and
    // after which another watcher's claim counts as abandoned.
    float Settle_Sec = 2.0f;
    bool Settle_Given = false;
    float Claim_Timeout_Sec = 600.0f;
    // Seconds an incomplete document (no end-of-file marker, a damaged
    // cross-reference, content cut off) is waited for to change before it
    // goes to the failed folder.
    float Incomplete_Timeout_Sec = 300.0f;
    // Seconds one file of a batch or hot folder may take before its worker
    // is stopped and the file fails; 0: no limit.
    float File_Timeout_Sec = 1800.0f;
    // Save and send nothing unless the document and the page were read
    // whole (what the hot folder asks of its workers).
    bool Whole_Only = false;
    // No progress line on the terminal.
    bool Quiet = false;
    bool Verbose = false;  // the writers' diagnostics too (the stitch plan)
    // The machine-readable report: on standard output (the messages then go
    // to standard error) or into a file.
    bool Report_Json = false;
    std::optional<std::string> Report_File;

    // The options that shape one file's conversion, as given: what a batch
    // hands on to each of its workers.
    std::vector<std::string> File_Args;
};

// Parses the arguments after the program name. On failure returns false
// with a one-line reason in error (no trailing line break).
bool Parse_Cli_Args(const std::vector<std::string>& args, TCli_Options& opts, std::string& error);

// The --help text, lines ended by "\n".
std::string Cli_Usage();
