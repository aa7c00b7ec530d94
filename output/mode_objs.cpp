// SPDX-License-Identifier: AGPL-3.0-or-later
#include "output/cut_sequence.h"

#include "core/text_format.h"
#include "core/units.h"
#include "output/cutter_paths.h"

#include <cmath>

namespace {

using TRun = std::vector<TdPt>;

TdPt To_D(TfPt p) { return {p.X, p.Y}; }
TfPt To_F(TdPt p) { return {static_cast<float>(p.X), static_cast<float>(p.Y)}; }

// The points of a line or curve: those of the last build, or a fine
// flattening for an operation never built.
TfPt_ArrayD Op_Points(const TPath_Op& op)
{
    if (op.Res_Pts().size() >= 2)
        return op.Res_Pts().Vec();
    TPath_Op tmp = op;
    Op_Flatten(tmp, 0.01f);
    return tmp.Res_Pts().Vec();
}

// The stretches of obj the knife is down along, in order: a move or a
// covered part ends one.
std::vector<TRun> Knife_Runs(const TPath_Obj& obj)
{
    std::vector<TRun> runs;
    TRun run;
    auto End = [&] {
        if (run.size() > 1)
            runs.push_back(std::move(run));
        run.clear();
    };
    auto Cut = [&](TfPt a, TfPt b) {
        if (run.empty())
            run.push_back(To_D(a));
        run.push_back(To_D(b));
    };
    for (const TPath_Op& op : obj.Ops) {
        if (op.Kind == okMove || (op.Kind == okLine && Wholly_Covered(op.Line_Mark))) {
            End();
        } else if (op.Kind == okLine && Partly_Covered_Mark(op.Line_Mark)) {
            const TCut_Split s = Split_Covered_Line(op.Pt[0], op.Pt[1], op.Mark_A, op.Mark_B);
            s.Cut1 ? Cut(op.Pt[0], s.Mid) : End();
            s.Cut2 ? Cut(s.Mid, s.Finish) : End();
        } else if (op.Kind == okLine) {
            Cut(op.Pt[0], op.Pt[1]);
        } else if (op.Kind == okCurve) {
            const TfPt_ArrayD pts = Op_Points(op);
            for (size_t i = 1; i < pts.size(); ++i)
                Cut(pts[i - 1], pts[i]);
        }
    }
    End();
    return runs;
}

bool Same_Pt(TdPt a, TdPt b) { return std::abs(a.X - b.X) < 0.01 && std::abs(a.Y - b.Y) < 0.01; }

TPath_Op Line_Op(TfPt a, TfPt b)
{
    TPath_Op op(okLine);
    op.Pt[0] = a;
    op.Pt[1] = b;
    Op_Flatten(op, 0);
    return op;
}

void Sum_Lengths(TPath_Obj& obj)
{
    obj.Cut_Len = 0;
    for (const TPath_Op& op : obj.Ops)
        if ((op.Kind == okLine || op.Kind == okCurve) && !Wholly_Covered(op.Line_Mark))
            obj.Cut_Len += op.Len;
}

std::unique_ptr<TPath_Obj> Perforated(const TPath_Obj& obj, const TPerforation& perf)
{
    auto out = std::make_unique<TPath_Obj>(obj);
    out->Ops.clear();
    const std::vector<TRun> runs = Knife_Runs(obj);
    // One unbroken outline back to its start gets the closed pattern.
    const bool closed = runs.size() == 1 && Same_Pt(runs[0].front(), runs[0].back());
    TfPt cur = obj.Ops.empty() ? TfPt{} : obj.Ops.front().Pt[0];
    for (const TRun& run : runs)
        for (const TRun& piece : Perforate(run, closed, perf)) {
            TPath_Op move(okMove);
            move.Pt[0] = cur;
            move.Pt[1] = To_F(piece.front());
            out->Ops.push_back(move);
            for (size_t i = 1; i < piece.size(); ++i)
                out->Ops.push_back(Line_Op(To_F(piece[i - 1]), To_F(piece[i])));
            cur = To_F(piece.back());
        }
    Sum_Lengths(*out);
    return out;
}

// One move, then drawing back to where it started.
bool Closed_Run(const TPath_Obj& obj)
{
    if (obj.Ops.size() < 2 || obj.Ops.front().Kind != okMove)
        return false;
    for (size_t i = 1; i < obj.Ops.size(); ++i)
        if (obj.Ops[i].Kind == okMove)
            return false;
    return Same_Pt(To_D(Obj_Start_Pt(obj)), To_D(Obj_End_Pt(obj)));
}

void Repeat(TPath_Obj& obj, int passes)
{
    const std::vector<TPath_Op> once = obj.Ops;
    // A closed outline goes round again without lifting the tool; anything
    // else is cut again from its start.
    const size_t from = Closed_Run(obj) ? 1 : 0;
    for (int p = 1; p < passes; ++p)
        obj.Ops.insert(obj.Ops.end(), once.begin() + static_cast<std::ptrdiff_t>(from), once.end());
    obj.Cut_Len *= static_cast<float>(passes);
}

}  // namespace

TCut_Sequence Cut_Sequence(const TObj_List& half, const TObj_List& full, const TCut_Modes& modes)
{
    return {{&half, lrHalf_Cut, modes.Half}, {&full, lrFull_Cut, modes.Full}};
}

TCut_Sequence Cut_Sequence(const TObj_List& half, const TObj_List& perf, const TObj_List& crease,
                           const TObj_List& full, const TCut_Modes& modes)
{
    return {{&half, lrHalf_Cut, modes.Half},
            {&perf, lrPerforation, modes.Perf},
            {&crease, lrCrease, modes.Crease},
            {&full, lrFull_Cut, modes.Full}};
}

const char* List_Role_Name(TList_Role role)
{
    switch (role) {
    case lrHalf_Cut: return "Half Cut";
    case lrFull_Cut: return "Full Cut";
    case lrPerforation: return "Perforation";
    case lrCrease: return "Crease";
    default: return "Cut";
    }
}

TPerforation Perforation_Of(const TCut_Modes& modes, float sharp_deg)
{
    TPerforation p;
    p.Cut = Mm_To_Pt(modes.Perf_Cut_Mm);
    p.Tie = Mm_To_Pt(modes.Perf_Tie_Mm);
    p.Sharp_Deg = sharp_deg;
    return p;
}

TObj_List Mode_Objs(const TObj_List& list, const TCut_Mode& mode, const TPerforation& perf)
{
    TObj_List out;
    out.reserve(list.size());
    for (const auto& obj : list) {
        auto o = mode.Mode == mkPerforate ? Perforated(*obj, perf) : std::make_unique<TPath_Obj>(*obj);
        if (mode.Passes > 1)
            Repeat(*o, mode.Passes);
        out.push_back(std::move(o));
    }
    return out;
}

TMode_Figures Mode_Figures(const TObj_List& list, const TCut_Mode& mode, const TPerforation& perf, TfPt origin)
{
    TObj_List made;
    const TObj_List* objs = &list;
    if (Changes_Paths(mode)) {
        made = Mode_Objs(list, mode, perf);
        objs = &made;
    }
    double knife = 0, travel = 0;
    TfPt at = origin;
    for (const auto& obj : *objs)
        for (const TPath_Op& op : obj->Ops) {
            const bool cut = (op.Kind == okLine || op.Kind == okCurve) && !Wholly_Covered(op.Line_Mark);
            if (op.Kind == okMove)
                travel += Pt_Dist(at, op.Pt[1]);
            else if (!cut)
                travel += Pt_Dist(op.Pt[0], op.Pt[1]);
            at = Op_End_Pt(op);
        }
    knife = Cut_Length(*objs);
    TMode_Figures f;
    f.Knife_Mm = Pt_To_Mm(static_cast<float>(knife));
    f.Travel_Mm = Pt_To_Mm(static_cast<float>(travel));
    // The estimate's one speed for cutting and travel alike: 72 mm/s.
    f.Time_S = (f.Knife_Mm + f.Travel_Mm) / 72.0;
    return f;
}

std::string Mode_Text(const TCut_List& cut, const TCut_Modes& modes, const TMode_Figures& f)
{
    const TCut_Mode& m = cut.Mode;
    if (m.Is_Plain())
        return {};
    std::string s = std::string("  ") + List_Role_Name(cut.Role) +
                    " : " + Mode_Kind_Name(m.Mode);
    if (m.Mode == mkPerforate)
        s += " " + Fmt("%4.3f", modes.Perf_Cut_Mm) + "/" + Fmt("%4.3f", modes.Perf_Tie_Mm) + "mm";
    if (const int tool = Tool_Of(m.Mode, modes); tool > 0)
        s += " (tool " + std::to_string(tool) + ")";
    if (m.Passes > 1)
        s += ", " + std::to_string(m.Passes) + " passes";
    if (m.Speed > 0)
        s += ", Speed " + std::to_string(m.Speed);
    if (m.Force > 0)
        s += ", Force " + std::to_string(m.Force);
    s += ", Knife Down " + Fmt("%4.0f", f.Knife_Mm) + "mm, Est. Print Time:" + Fmt("%.0f", std::trunc(f.Time_S)) + "[s]";
    return s;
}
