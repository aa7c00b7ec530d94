// One save split into its steps, so that several formats can be worked out
// at the same time and still be written and reported one after the other:
// what only the calling thread may do (ask the page), what any thread may
// do (the text of the file, in memory), and the writing with its messages.
// A job holds what it writes as values (its plot frame and the lists): it
// never sees the conversion core.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/file_write.h"
#include "output/cut_sequence.h"
#include "output/plot_frame.h"
#include "output/save_plot.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Messages held back until the file they belong to is written.
using TSave_Msgs = std::vector<std::pair<TMsg_Code, std::string>>;

struct TSave_Job {
    TSave_Request Req;
    bool Want_Plan = false;  // the stitch plan's text is asked for
    // Taken on the calling thread: the page library serves one thread.
    TSave_Result Done;  // what writing will leave on disk
    TPlot_Frame Frame;  // what the writer needs of the page and the settings
    TSave_Msgs Msgs;    // messages sent before the file is written
    // The lists written: the core's, or (marks) a copy in corner order;
    // the cut lists in cutting order with their modes.
    const TObj_List* Regs = nullptr;
    TCut_Sequence Cuts;
    // The document and page drawn beneath the layered PDF's lines when
    // the marks were added to a page without them: that file is then the
    // one to print. Null otherwise.
    std::shared_ptr<const std::vector<unsigned char>> Art_Doc;
    int Art_Page = 0;

    // Worked out by Render_Save_Job.
    std::string Bytes;   // the file, or
    TStrings Lines;      // its lines (written each with CR LF)
    bool Write = false;  // whether Bytes or Lines go to the file
    TError Failed;       // a failure before writing
    bool Has_Plan = false;
    TStrings Plan;
    // The order the merged-run PLT wrote the marks in (indexes into Regs),
    // for the caller to give the marks it keeps; empty for other formats.
    std::vector<size_t> Mark_Order;
    // Bytes already written beside the target by Stage_Save_Job.
    TStaged_File Staged;
    // What was written, when the request keeps its bytes.
    std::string Kept;

    TSave_Job() = default;
    TSave_Job(TSave_Job&&) = default;
    TSave_Job& operator=(TSave_Job&&) = default;
    TSave_Job(const TSave_Job&) = delete;
    TSave_Job& operator=(const TSave_Job&) = delete;
    // A job never finished leaves no temporary file.
    ~TSave_Job() { Discard_File(Staged); }
};

// The job of req over the core's own lists, its plot frame taken from the
// core and the page; the messages of that go to the job's, not yet to the
// core's handler.
TSave_Job Prepare_Save_Job(const TPDF_PathCore& core, const TSave_Request& req, bool want_plan);

// Works out the file's bytes and messages from the job alone. Changes no
// list and sends no message, so jobs may run on several threads at once.
void Render_Save_Job(TSave_Job& job);

// Writes a rendered job's bytes beside its target (any thread), to be put
// in place by Finish_Save_Job; a failure is kept for it to report.
void Stage_Save_Job(TSave_Job& job);

// Gives the core's marks the order the job wrote them in, sends the job's
// messages, writes its file and reports as Save_Plot does.
bool Finish_Save_Job(TPDF_PathCore& core, TSave_Job& job, std::string* error, TStrings* stitch_plan,
                     TSave_Result* result);
