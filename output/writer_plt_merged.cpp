// SPDX-License-Identifier: AGPL-3.0-or-later
#include "output/writer_plt_merged.h"
#include "core/path_walk.h"

#include "core/text_format.h"
#include "core/worker_pool.h"
#include "core/units.h"
#include "optimize/curve_toolkit.h"
#include "output/curve_piece_counts.h"
#include "output/writer_common.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numeric>

namespace {

std::string Trim(const std::string& s)
{
    size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos)
        return {};
    size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string Coord_Text(float v, std::uint8_t num_format)
{
    return num_format == 1 ? Fixed_Text(v, 1, 1) : Int_Text(v);
}

}  // namespace

TTarvex_Options Tarvex_Options_Default()
{
    return TTarvex_Options{};
}

void TObj_Pts::ObjPts_Add(TfPt p, double min_dist)
{
    if (!Pts_.empty()) {
        double dx = static_cast<double>(p.X) - Pts_.back().X;
        double dy = static_cast<double>(p.Y) - Pts_.back().Y;
        if (std::sqrt(dx * dx + dy * dy) < min_dist)
            return;
    }
    Pts_.push_back(p);
}

const TfPt* TObj_Pts::ObjPts_Get(int i) const
{
    if (i < 0 || i >= ObjPts_Count())
        return nullptr;
    return &Pts_[static_cast<size_t>(i)];
}

void TObj_Pts::ObjPts_Simplify(double tol)
{
    if (Pts_.size() <= 2)
        return;
    TdPt_ArrayD in, out;
    in.reserve(Pts_.size());
    for (const TfPt& p : Pts_)
        in.push_back({p.X, p.Y});
    TxSimplify().Simplify(in, out, tol);
    Pts_.clear();
    for (const TdPt& p : out)
        Pts_.push_back({static_cast<float>(p.X), static_cast<float>(p.Y)});
}

void TOPlt::OPlt_Reset()
{
    Lines.assign(1, std::string());
    Last_Cmd.clear();
}

void TOPlt::OPlt_Cmd(const std::string& cmd, const std::string& args)
{
    if (Lines.empty())
        Lines.emplace_back();
    const std::string word = Trim(cmd);
    if (Upper(word) != Last_Cmd) {
        if (!Trim(Lines.back()).empty())
            Lines.emplace_back();
        Lines.back() = cmd + args;
        Last_Cmd = word;
    } else {
        // The same command again: its points join the line already open.
        std::string& last = Lines.back();
        if (!Trim(last).empty())
            last += ",";
        last += args;
    }
}

void TOPlt::OPlt_Flush(TObj_Pts& run, std::uint8_t num_format)
{
    const int n = run.ObjPts_Count();
    if (n == 0)
        return;
    run.ObjPts_Simplify(1.0);
    const int kept = run.ObjPts_Count();
    std::string text = "PD";
    text.reserve(static_cast<size_t>(kept) * 12 + 2);
    for (int i = 0; i < kept; ++i) {
        const TfPt* p = run.ObjPts_Get(i);
        text += Coord_Text(p->X, num_format);
        text += ",";
        text += Coord_Text(p->Y, num_format);
        text += i + 1 < kept ? "," : ";";
    }
    Lines.push_back(std::move(text));
    run.ObjPts_Clear();
    Last_Cmd = "Done";
}

void TOPlt::OPlt_Copy(TStrings& out)
{
    for (const std::string& line : Lines) {
        std::string t = Trim(line);
        if (t.empty())
            continue;
        if (t.back() != ';')
            t += ";";
        out.push_back(std::move(t));
    }
    Lines.clear();
}

namespace {

// Objects written together on the worker threads: enough to keep every
// worker busy, few enough that their lines are not all held twice.
constexpr size_t kObjs_Per_Block = 2048;

struct TTarvex_Setup {
    const TTarvex_Options& Opt;
    double Ratio;
    TfPt Conv(double x, double y) const
    {
        return TfPt{static_cast<float>(Pt_To_Px(Opt.Dpi, x)),
                    static_cast<float>(Pt_To_Px(Opt.Dpi, Opt.Ref_Box.Bottom - y))};
    }
};

// The lines of one object. Every object starts with a fresh run and
// instruction state, so objects can be written apart and their lines put
// together in list order afterwards. Each curve is set up once, for its
// piece count and its points together.
void Write_Tarvex_Obj(const TPath_Obj& obj, const TTarvex_Setup& s, TStrings& out)
{
    const std::uint8_t num = s.Opt.Num_Format;
    const double min_dist = s.Opt.Min_Dist;
    thread_local TxCurve curve;
    thread_local std::vector<TdPt> pts;
    TObj_Pts run;
    TOPlt plt;
    plt.OPlt_Reset();
    Walk_Ops(obj.Ops, TOp_Walker{[&](const TPath_Op& op) {
                                     plt.OPlt_Flush(run, num);
                                     TfPt p = s.Conv(op.Pt[1].X, op.Pt[1].Y);
                                     plt.OPlt_Cmd("PU", Coord_Text(p.X, num) + "," + Coord_Text(p.Y, num) + ";");
                                 },
                                 [&](const TPath_Op& op) { run.ObjPts_Add(s.Conv(op.Pt[1].X, op.Pt[1].Y), min_dist); },
                                 [&](const TPath_Op& op) {
                                     // A curve of one point adds its end point once.
                                     if (Curve_Piece_Run(curve, op, s.Ratio, &pts) == 0) {
                                         run.ObjPts_Add(s.Conv(op.Pt[3].X, op.Pt[3].Y), min_dist);
                                         return;
                                     }
                                     for (const TdPt& p : pts)
                                         run.ObjPts_Add(s.Conv(p.X, p.Y), min_dist);
                                 }});
    plt.OPlt_Flush(run, num);
    plt.OPlt_Copy(out);
}

}  // namespace

void Write_PLT_Tarvex(const TObj_List& objects, TStrings& lines, const TTarvex_Options& options)
{
    double fid = options.Curve_Fidelity;
    if (fid > 100)
        fid = 100;
    if (fid < 50)
        fid = 50;
    const TTarvex_Setup setup{options, fid / 100};

    lines.push_back(options.Header + ";");
    // The objects of a block are written on the worker threads, each into
    // its own slot, and their lines appended in list order: the file does
    // not depend on the threads.
    std::vector<TStrings> block;
    for (size_t first = 0; first < objects.size(); first += kObjs_Per_Block) {
        const size_t count = std::min(objects.size() - first, kObjs_Per_Block);
        block.assign(count, TStrings{});
        // One object at a time: an object costs far more than handing it
        // out, and no thread waits long at the end of a block for another
        // that took a larger share.
        Parallel_Tasks(static_cast<int>(count),
                       [&](int i) { Write_Tarvex_Obj(*objects[first + size_t(i)], setup, block[size_t(i)]); });
        for (TStrings& obj_lines : block)
            for (std::string& line : obj_lines)
                lines.push_back(std::move(line));
    }
}

std::vector<size_t> Merged_Mark_Order(const TObj_List& marks)
{
    std::vector<size_t> order(marks.size());
    std::iota(order.begin(), order.end(), size_t{0});
    if (marks.size() != 4)
        return order;
    float sx = 0, sy = 0;
    for (const auto& o : marks) {
        sx += o->Center.X;
        sy += o->Center.Y;
    }
    const TfPt c{sx / 4, sy / 4};
    std::array<size_t, 4> slot{};
    std::array<bool, 4> taken{};
    for (size_t i = 0; i < marks.size(); ++i) {
        const float dx = marks[i]->Center.X - c.X, dy = marks[i]->Center.Y - c.Y;
        // y grows downward: slot 0 right-bottom, 1 left-bottom, 2 left-top,
        // 3 right-top.
        const size_t s = dx > 0 ? (dy > 0 ? 0 : 3) : (dy > 0 ? 1 : 2);
        if (taken[s])
            return order;  // two marks share a quadrant: the list's own order
        taken[s] = true;
        slot[s] = i;
    }
    return {slot.begin(), slot.end()};
}

void Apply_Mark_Order(TObj_List& list, const std::vector<size_t>& order)
{
    TObj_List ordered;
    ordered.reserve(order.size());
    for (size_t i : order)
        ordered.push_back(std::move(list[i]));
    list = std::move(ordered);
}
