// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/cli/cli_save.h"

#include "app/common/file_kind.h"
#include "app/common/save_name.h"
#include "core/file_write.h"
#include "core/path_core.h"
#include "output/save_plot.h"

#include <filesystem>
#include <ostream>

namespace fs = std::filesystem;

namespace {

float Save_Param(const TCli_Options& opts, const TOut_Preset& preset)
{
    switch (preset.Param) {
    case ppCurve_Res:
        return opts.Curve_Res_Mm;
    case ppStitch_Len:
        return opts.Stitch_Mm;
    case ppZero:
        break;
    }
    return 0;
}

TError Make_Out_Dir(const std::string& dir)
{
    std::error_code ec;
    if (fs::exists(dir, ec) && !fs::is_directory(dir, ec))
        return {TError_Kind::Not_Writable,
                "cannot create folder \"" + dir + "\": a file of that name is there, not a folder", dir};
    fs::create_directories(dir, ec);
    if (fs::is_directory(dir))
        return {};
    return {TError_Kind::Not_Writable, "cannot create folder \"" + dir + "\"" + (ec ? ": " + ec.message() : ""), dir};
}

}  // namespace

std::string Cli_Save_Name(const TCli_Options& opts, int entry, const std::string& layer,
                          const std::set<std::string>& taken)
{
    if (opts.Out)
        return *opts.Out;
    const TOut_Preset* preset = Save_Preset(entry);
    if (!preset)
        return {};
    std::string name = Save_File_Name(entry, opts.File, layer, Save_Param(opts, *preset));
    if (opts.Out_Dir)
        name = (fs::path(*opts.Out_Dir) / File_Base_Name(name)).string();
    if (taken.count(name)) {
        const fs::path p(name);
        name = (p.parent_path() / (p.stem().string() + "_" + preset->Name + p.extension().string())).string();
    }
    return name;
}

std::vector<std::string> Cli_Save_Names(const TCli_Options& opts, const std::string& layer)
{
    // In order: a name taken by an earlier entry changes a later one.
    std::set<std::string> taken;
    std::vector<std::string> names;
    for (int entry : opts.Formats) {
        names.push_back(Cli_Save_Name(opts, entry, layer, taken));
        taken.insert(names.back());
    }
    return names;
}

TError Cli_Save(TPDF_PathCore& core, const TCli_Options& opts, std::ostream& out, std::vector<std::string>* empty,
                std::vector<TSaved_File>* saved, std::optional<std::string>* job)
{
    if (opts.Out_Dir)
        if (TError error = Make_Out_Dir(*opts.Out_Dir))
            return error;
    // Runs that were killed (power cut, SIGKILL) had no chance to remove
    // their temporaries; an hour unchanged tells them from a save in hand.
    if (opts.Out_Dir)
        Remove_Stale_Temps(*opts.Out_Dir, 3600);
    const std::vector<std::string> names = Cli_Save_Names(opts, core.Layer_HalfCut);
    std::vector<TSave_Request> requests;
    std::vector<const TOut_Preset*> presets;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const TOut_Preset* preset = Save_Preset(opts.Formats[i]);
        if (!preset)
            continue;  // the parser only lets list entries through
        if (preset->Param == ppStitch_Len && !opts.Out &&
            Stitch_Layer_Cut(opts.File, core.Layer_HalfCut, Save_Param(opts, *preset)))
            out << "Note : the layer name is too long for a file name; \"" << names[i]
                << "\" holds its first bytes and a checksum of the whole" << std::endl;
        requests.push_back(
            {preset->Format, names[i], preset->Curve_Flag, Save_Param(opts, *preset), preset->Unit, job != nullptr});
        presets.push_back(preset);
    }
    TError failed;
    Save_Plots(core, requests, [&](size_t i, const TStrings& plan, const TSave_Result& result) {
        const std::string& file = requests[i].File;
        // The stitch writer's plan is its diagnostics: hundreds of lines
        // the window's message view keeps, on a terminal only when asked.
        if (opts.Verbose)
            for (const auto& line : plan)
                out << line << "\n";
        out.flush();
        if (result.Error) {
            // The writers' reasons already name the file.
            failed = result.Error;
            return false;
        }
        if (result.Written && saved)
            saved->push_back({file, presets[i]->Name});
        if (result.Written)
            out << "- Plotter Saved :" << file << std::endl;
        else
            out << "- Plotter Not Saved :" << file << " (" << result.Note << ")" << std::endl;
        if (job && !*job && result.Written && !result.Nothing_To_Cut)
            *job = result.Bytes;
        if (result.Nothing_To_Cut && empty)
            empty->push_back(result.Note + (result.Written ? ": \"" + file + "\" holds no cut paths"
                                                            : ": \"" + file + "\" not written"));
        return true;
    });
    return failed;
}
