// The command line of vantrel-cli: one option for every setting a user
// changes in the main window, with the window's start-up values as defaults.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/core_types.h"
#include "core/cutter_options.h"
#include "output/plot_overlay_cli.h"

#include <optional>
#include <string>
#include <vector>

struct TCli_Options {
    std::string File;
    int Page = 1;
    // Layer names given by the user; without one the half-cut layer is the
    // first visible layer of the page, as in the window.
    std::optional<std::string> Half_Cut, Full_Cut;
    TRoute_Style Route = rsRoute_TSPOpt;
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
};

// Parses the arguments after the program name. On failure returns false
// with a one-line reason in error (no trailing line break).
bool Parse_Cli_Args(const std::vector<std::string>& args, TCli_Options& opts, std::string& error);

// The --help text, lines ended by "\n".
std::string Cli_Usage();
