// SPDX-License-Identifier: AGPL-3.0-or-later
// Several formats of one page: each file is worked out on its own, so they
// are worked out at once on the worker pool and written in request order.
#include "core/worker_pool.h"
#include "output/save_job.h"
#include "output/save_plot.h"

#include <algorithm>
#include <numeric>

namespace {

// The order in which the files are worked out: the costly first, so that
// the last file to finish is a short one. The merged-run PLT goes first,
// on the calling thread, where its own parallel work spreads over the pool.
int Cost_Rank(TOut_Format format)
{
    switch (format) {
    case ofPLT_Tarvex:
        return 0;
    case ofDST:
    case ofPDF:
    case ofMPF:  // with the page's QR code read for its report
        return 1;
    case ofGPGL:
        return 2;
    default:
        return 3;
    }
}

void Save_One_By_One(TPDF_PathCore& core, const std::vector<TSave_Request>& requests, const TSave_Done& done)
{
    for (size_t i = 0; i < requests.size(); ++i) {
        const TSave_Request& r = requests[i];
        TStrings plan;
        TSave_Result result;
        Save_Plot(core, r, nullptr, &plan, &result);
        if (!done(i, plan, result))
            return;
    }
}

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
    // The cutter paths are swapped into the core's own lists while a
    // format is rendered: those saves cannot share the lists.
    if (requests.size() < 2 || core.Cutter.Changes_Paths()) {
        Save_One_By_One(core, requests, done);
        return;
    }
    // The merged-run PLT puts the core's marks in corner order, which every
    // later file sees: those files get a copy in that order, and the core's
    // own list is ordered when its turn comes to be written.
    const auto first_ordering = std::find_if(requests.begin(), requests.end(),
                                             [](const TSave_Request& r) { return r.Format == ofPLT_Tarvex; });
    const size_t ordered_from = static_cast<size_t>(first_ordering - requests.begin());
    TObj_List ordered;
    if (ordered_from < requests.size())
        ordered = Ordered_Marks(core.Regs_);

    // The half- and full-cut lists stay the core's own: the DMPL writer
    // tells them apart by their address.
    std::vector<TSave_Job> jobs;
    jobs.reserve(requests.size());
    for (size_t i = 0; i < requests.size(); ++i) {
        jobs.push_back(Prepare_Save_Job(core, requests[i], true));
        if (i >= ordered_from)
            jobs.back().Regs = &ordered;
    }
    std::vector<size_t> order(jobs.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return Cost_Rank(requests[a].Format) < Cost_Rank(requests[b].Format);
    });
    // Nothing here asks the core's PDF library (the jobs hold what they need
    // of the page, and the MPF report reads its QR code with a reader of
    // its own) or sends a message: the jobs keep theirs for the writing.
    Parallel_Tasks(static_cast<int>(jobs.size()),
                   [&](int k) {
                       TSave_Job& job = jobs[order[static_cast<size_t>(k)]];
                       Render_Save_Job(core, job);
                       // Written beside the target at once, put in place in order below.
                       Stage_Save_Job(job);
                   });

    for (size_t i = 0; i < jobs.size(); ++i) {
        if (i == ordered_from)
            Order_Marks(core.Regs_);
        TStrings plan;
        TSave_Result result;
        Finish_Save_Job(core, jobs[i], nullptr, &plan, &result);
        if (!done(i, plan, result))
            return;
    }
}
