// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/cli/output_clash.h"

#include "app/cli/cli_save.h"
#include "app/common/save_name.h"

#include <filesystem>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Finds out whether the outputs of a call would overwrite an input or each other, comparing the
// files themselves and not the spelling of their paths. Output_Clash gathers the inputs and the
// names the outputs will have, gets a key for each from Key_Of and compares the keys in pairs. The
// first clash found ends the search and becomes the message.
struct TFile_Key {
    bool Exists = false;
    dev_t Dev = 0;
    ino_t Ino = 0;
    std::string Path;  // normalised, for a file that is not there yet
};

TFile_Key Key_Of(const std::string& path)
{
    TFile_Key key;
    struct stat st {};
    // stat follows links: a link to the input is the input to the user.
    if (::stat(path.c_str(), &st) == 0) {
        key.Exists = true;
        key.Dev = st.st_dev;
        key.Ino = st.st_ino;
        return key;
    }
    std::error_code ec;
    fs::path abs = fs::absolute(path, ec);
    // Links in the part of the path that exists are resolved and the rest is kept as text, so
    // spellings of a file yet to be made agree: from /home/u, "./a.svg" and "/home/u/a.svg" give
    // the same key.
    const fs::path canon = fs::weakly_canonical(abs, ec);
    key.Path = (ec ? abs : canon).lexically_normal().string();
    return key;
}

bool Same_Key(const TFile_Key& a, const TFile_Key& b)
{
    // The fields of the other kind hold only their defaults, so mixed keys must not be compared
    // further.
    if (a.Exists != b.Exists)
        return false;
    return a.Exists ? a.Dev == b.Dev && a.Ino == b.Ino : a.Path == b.Path;
}

struct TNamed_File {
    std::string What;  // "the input", "--report-file", "the gpgl output"
    std::string Path;
    TFile_Key Key;
};

std::string Shown(const TNamed_File& f) { return f.What + " \"" + f.Path + "\""; }

// Every file the call writes, with what writes it.
std::vector<TNamed_File> Outputs(const TCli_Options& opts, const std::optional<std::string>& layer)
{
    std::vector<TNamed_File> outs;
    for (const std::string& file : opts.Files) {
        // Cli_Save_Names works from the one File of its options, hence a copy for each input.
        TCli_Options one = opts;
        one.File = file;
        const std::vector<std::string> names = Cli_Save_Names(one, layer.value_or(""));
        for (std::size_t i = 0; i < names.size(); ++i) {
            const TOut_Preset* preset = Save_Preset(opts.Formats[i]);
            // Without a layer the name was built from an empty one, and comparing it could miss a
            // clash or report a false one.
            if (!preset || (preset->Param == ppStitch_Len && !layer))
                continue;
            outs.push_back({opts.Out ? std::string("--out") : std::string("the ") + preset->Name + " output",
                            names[i], {}});
        }
    }
    if (opts.Report_File)
        outs.push_back({"--report-file", *opts.Report_File, {}});
    return outs;
}

}  // namespace

bool Same_File(const std::string& a, const std::string& b) { return Same_Key(Key_Of(a), Key_Of(b)); }

TError Output_Clash(const TCli_Options& opts, const std::optional<std::string>& layer)
{
    auto clash = [](std::string text) { return TError{TError_Kind::Bad_Setting, std::move(text), {}}; };
    std::vector<TNamed_File> ins;
    for (const std::string& file : opts.Files)
        ins.push_back({"the input", file, Key_Of(file)});
    std::vector<TNamed_File> outs = Outputs(opts, layer);
    // Each key costs a call to the file system, so it is made once before the pairs are compared.
    for (TNamed_File& out : outs)
        out.Key = Key_Of(out.Path);
    for (std::size_t i = 0; i < outs.size(); ++i) {
        for (const TNamed_File& in : ins)
            if (Same_Key(outs[i].Key, in.Key))
                return clash(Shown(outs[i]) + " is " + Shown(in) + "; refusing to overwrite it");
        // With j below i each pair of outputs is compared once, and none with itself.
        for (std::size_t j = 0; j < i; ++j)
            if (Same_Key(outs[i].Key, outs[j].Key))
                return clash(Shown(outs[i]) + " and " + Shown(outs[j]) +
                             " are the same file; one would replace the other");
    }
    return {};
}
