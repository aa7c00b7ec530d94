// The machine-readable report of a run (--report json, --report-file): one
// JSON document, {"program", "version", "files": [...], "summary"}, with
// one entry per file and page read (docs/report.schema.json describes it).
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "app/cli/cli_options.h"
#include "core/error.h"
#include "convert/reg_marks.h"

#include <nlohmann/json.hpp>

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

class TPDF_PathCore;

struct TSaved_File {
    std::string Path, Format;
};

// What one file's run gathered besides the core: its exit status, the
// files written, warnings and errors.
struct TFile_Outcome {
    int Exit = 0;
    std::vector<TSaved_File> Saved;
    std::vector<std::string> Warnings, Errors;
    THalf_Cut_Rule Half_Cut_Rule = hrNone;  // how the half-cut layer was chosen
};

// One file's entry. core is null when the page could not be read.
nlohmann::json Report_Entry(const TCli_Options& opts, TPDF_PathCore* core, const TFile_Outcome& outcome);

class TCli_Report {
public:
    // Entries are listed by order, then as added: a batch's in the order of
    // its files, whichever worker ends first.
    void Add(nlohmann::json entry, int order = 0) { Files_.emplace(order, std::move(entry)); }

    // Takes in the entries a worker wrote to path; a worker that wrote none
    // (it crashed, or could not start) gets an entry with its output as the
    // error.
    void Add_Worker(int order, const std::string& path, const std::string& file, int exit, const std::string& output);
    // A file asked for that a stop left unstarted: counted in the summary.
    void Add_Not_Started(const std::string& file) { Not_Started_.push_back(file); }

    // The document, on out (--report json) or into opts.Report_File
    // (written whole or not at all); the file's write error when it could
    // not be written.
    TError Write(const TCli_Options& opts, std::ostream& out) const;

    nlohmann::json Document() const;

private:
    std::multimap<int, nlohmann::json> Files_;
    std::vector<std::string> Not_Started_;
};
