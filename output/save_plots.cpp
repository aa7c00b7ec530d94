// SPDX-License-Identifier: AGPL-3.0-or-later
// Several formats of one page: each file is worked out on its own, so they
// are worked out at once on the worker pool and written in request order.
#include "core/worker_pool.h"
#include "output/save_job.h"
#include "output/save_plot.h"

#include <algorithm>
#include <numeric>

namespace {

// Copies of the marks in the corner order the merged-run PLT puts them in.
TObj_List Ordered_Marks(const TObj_List& marks)
{
    TObj_List copy;
    copy.reserve(marks.size());
    for (const auto& m : marks)
        copy.push_back(std::make_unique<TPath_Obj>(*m));
    Order_Marks(copy);
    return copy;
}

}  // namespace

void Save_Plots(TPDF_PathCore& core, const std::vector<TSave_Request>& requests, const TSave_Done& done)
{
    // One file gains nothing from the pool.
    if (requests.size() < 2) {
        for (size_t i = 0; i < requests.size(); ++i) {
            TStrings plan;
            TSave_Result result;
            Save_Plot(core, requests[i], nullptr, &plan, &result);
            done(i, plan, result);
        }
        return;
    }
    // The merged-run PLT gives the core's marks its corner order when it is
    // written, which every later file sees: those files get a copy in that
    // order, and the core's own list is ordered when its turn comes.
    const auto first_ordering = std::find_if(requests.begin(), requests.end(),
                                             [](const TSave_Request& r) { return r.Format == ofPLT_Tarvex; });
    const size_t ordered_from = static_cast<size_t>(first_ordering - requests.begin());
    TObj_List ordered;
    if (ordered_from + 1 < requests.size())
        ordered = Ordered_Marks(core.Regs_);

    std::vector<TSave_Job> jobs;
    jobs.reserve(requests.size());
    for (size_t i = 0; i < requests.size(); ++i) {
        jobs.push_back(Prepare_Save_Job(core, requests[i], true));
        if (i > ordered_from)
            jobs.back().Regs = &ordered;
    }
    std::vector<size_t> order(jobs.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return Out_Format_Info(requests[a].Format).Cost_Rank < Out_Format_Info(requests[b].Format).Cost_Rank;
    });
    // Nothing here asks the core's PDF library (the jobs hold what they need
    // of the page, and the MPF report reads its QR code with a reader of
    // its own), changes a list (the cutter paths are the jobs' own copies)
    // or sends a message: the jobs keep theirs for the writing.
    Parallel_Tasks(static_cast<int>(jobs.size()), [&](int k) {
        TSave_Job& job = jobs[order[static_cast<size_t>(k)]];
        Render_Save_Job(job);
        // Written beside the target at once, put in place in order below.
        Stage_Save_Job(job);
    });

    for (size_t i = 0; i < jobs.size(); ++i) {
        TStrings plan;
        TSave_Result result;
        Finish_Save_Job(core, jobs[i], nullptr, &plan, &result);
        if (!done(i, plan, result))
            return;
    }
}
