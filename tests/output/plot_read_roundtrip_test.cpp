// SPDX-License-Identifier: AGPL-3.0-or-later
// Files written by the output driver and read back with the matching plot
// scale: every point comes back where it was written from, within one
// plotter unit (or where the machine's reading puts it, for the two
// scales that do not give back the page frame).
#include "convert/pipeline.h"
#include "core/units.h"
#include "output/plot_read.h"
#include "output/save_plot.h"
#include "plot_read_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

using TXform = std::function<TfPt(const TPDF_PathCore&, TfPt)>;

TfPt Same(const TPDF_PathCore&, TfPt p) { return p; }

std::unique_ptr<TPath_Obj> Poly(TPDF_PathCore& core, std::initializer_list<TfPt> pts, bool close)
{
    auto obj = core.Obj_New();
    TfPt cur;
    auto it = pts.begin();
    core.Obj_Move_To(obj.get(), cur, cur, *it);
    for (++it; it != pts.end(); ++it)
        core.Obj_Line_To(obj.get(), cur, cur, 0, *it);
    if (close)
        core.Obj_Close(obj.get(), cur, cur);
    core.Obj_Stroke(obj.get(), 255, 0, 0);  // red: written by the laser format too
    obj->Clip = 0;
    return obj;
}

// A page with four marks, a rectangle, a curved path and a triangle.
void Fill_Page(TPDF_PathCore& core)
{
    core.Page_Size = {595.2756f, 841.8898f};
    core.Reg = {{28.35f, 31.2f}, {14.17f, 14.17f}, {510.4f, 750.3f}};
    const float o = 28.35f, m = 14.17f, r = 28.35f + 510.4f, b = 31.2f + 750.3f;
    for (TfPt c : {TfPt{o, 31.2f}, TfPt{r, 31.2f}, TfPt{r, b}, TfPt{o, b}})
        core.Regs_.push_back(Poly(core, {c, {c.X + m, c.Y}, {c.X + m, c.Y + m}, {c.X, c.Y + m}}, true));
    core.ObjHs_.push_back(Poly(core, {{100, 100}, {200, 100}, {200, 150}, {100, 150}}, true));
    auto curved = Poly(core, {{300, 300}}, false);
    TfPt cur{300, 300};
    core.Obj_Curve_To(curved.get(), cur, cur, {350, 250}, {400, 350}, {450, 300});
    core.Obj_Line_To(curved.get(), cur, cur, 0, {450, 400});
    core.ObjHs_.push_back(std::move(curved));
    core.ObjFs_.push_back(Poly(core, {{120.5f, 600.25f}, {260.75f, 610}, {180, 700.5f}}, true));
    for (TObj_List* l : {&core.Regs_, &core.ObjHs_, &core.ObjFs_})
        for (auto& obj : *l)
            Obj_Build(*obj, 0.05f);
}

float Seg_Dist(TfPt p, TfPt a, TfPt b)
{
    const double dx = b.X - a.X, dy = b.Y - a.Y, len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return static_cast<float>(std::hypot(a.X + t * dx - p.X, a.Y + t * dy - p.Y));
}

// The path of obj through its flattened points, each taken through f.
TfPt_ArrayD Path_Of(const TPDF_PathCore& core, const TPath_Obj& obj, const TXform& f)
{
    TfPt_ArrayD pts;
    for (const TPath_Op& op : obj.Ops) {
        if (op.Kind == okMove)
            pts.push_back(f(core, op.Pt[1]));
        else
            for (TfPt p : op.Res_Pts())
                pts.push_back(f(core, p));
    }
    return pts;
}

float Dist_To_Path(TfPt p, const TfPt_ArrayD& path)
{
    float best = std::hypot(p.X - path[0].X, p.Y - path[0].Y);
    for (std::size_t i = 1; i < path.size(); ++i)
        best = std::min(best, Seg_Dist(p, path[i - 1], path[i]));
    return best;
}

// Every end point of every read object lies on the path it was written
// from; the read object starts and ends where that path does.
void Expect_Same_Paths(const TPDF_PathCore& core, const TObj_List& read, const std::vector<TfPt_ArrayD>& want,
                       float tol)
{
    ASSERT_EQ(read.size(), want.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE("object " + std::to_string(i));
        const TPath_Obj& obj = *read[i];
        ASSERT_FALSE(obj.Ops.empty());
        for (const TPath_Op& op : obj.Ops) {
            const int last = op.Kind == okCurve ? 3 : 1;
            EXPECT_LE(Dist_To_Path(op.Pt[static_cast<std::size_t>(last)], want[i]), tol)
                << Pt_Text(op.Pt[static_cast<std::size_t>(last)]);
        }
        TfPt s = Obj_Start_Pt(obj), e = Obj_End_Pt(obj);
        EXPECT_LE(std::hypot(s.X - want[i].front().X, s.Y - want[i].front().Y), tol) << Pt_Text(s);
        EXPECT_LE(std::hypot(e.X - want[i].back().X, e.Y - want[i].back().Y), tol) << Pt_Text(e);
    }
    (void)core;
}

struct TTrip {
    const char* Name;
    TOut_Format Format;
    float Curve_Param;
    TPlot_Unit Unit;
    TPlot_Scale Scale;
    bool Marks;             // the format writes the registration marks
    bool Frame;             // the format writes a page frame before each list
    TXform Where;           // where a page point comes back
};

// The frame of the pen format, 12 mm below the top edge.
TfPt_ArrayD Pen_Frame(const TPDF_PathCore& core, const TXform& f)
{
    const float m = Mm_To_Pt(12), w = core.Page_Size.X, h = core.Page_Size.Y;
    TfPt_ArrayD pts;
    for (TfPt p : {TfPt{0, m}, TfPt{w, m}, TfPt{w, h}, TfPt{0, h}, TfPt{0, m}})
        pts.push_back(f(core, p));
    return pts;
}

void PrintTo(const TTrip& t, std::ostream* os) { *os << t.Name; }

class PlotRoundTrip : public ::testing::TestWithParam<TTrip> {};

// The best route cuts open paths backwards and closed ones from another
// vertex: the curved path turned round, the triangle entered at its second
// corner and the rectangle at its third.
void Turn_Objects(TPDF_PathCore& core)
{
    TPath_Obj& curved = *core.ObjHs_[1];
    const TfPt end = Obj_End_Pt(curved);
    Obj_Reverse(curved);
    ASSERT_EQ(Obj_Start_Pt(curved), end);
    Obj_Rotate_Start(*core.ObjFs_[0], 2);
    Obj_Rotate_Start(*core.ObjHs_[0], 3);
    for (TObj_List* l : {&core.ObjHs_, &core.ObjFs_})
        for (auto& obj : *l)
            Obj_Build(*obj, 0.05f);
}

void Check_Trip(const TTrip& t, bool turned)
{
    TPlot_Core c;
    Fill_Page(c.Core);
    if (turned)
        Turn_Objects(c.Core);
    char dir[] = "/tmp/vantrel-trip-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string file = std::string(dir) + "/plot.out";
    std::string error;
    ASSERT_TRUE(Save_Plot(c.Core, t.Format, file, 0, t.Curve_Param, t.Unit, &error)) << error;

    ASSERT_TRUE(Read_Plot_File(c.Core, file, t.Scale.Unit, 0x8000FF, t.Scale.Mode)) << c.Msgs.back();
    std::remove(file.c_str());
    rmdir(dir);

    std::vector<TfPt_ArrayD> want;
    auto add_list = [&](const TObj_List& list) {
        if (t.Frame && !list.empty())
            want.push_back(Pen_Frame(c.Core, t.Where));
        for (const auto& obj : list)
            want.push_back(Path_Of(c.Core, *obj, t.Where));
    };
    if (t.Marks)
        add_list(c.Core.Regs_);
    add_list(c.Core.ObjHs_);
    add_list(c.Core.ObjFs_);
    // One plotter unit, plus the rounding of single-precision page points.
    const float tol = Unit_To_Pt(t.Unit, 1) + 0.01f;
    Expect_Same_Paths(c.Core, c.Core.Plts_, want, tol);
}

}  // namespace

TEST_P(PlotRoundTrip, PointsComeBack)
{
    Check_Trip(GetParam(), false);
}

TEST_P(PlotRoundTrip, TurnedObjectsComeBackTurned)
{
    Check_Trip(GetParam(), true);
}

INSTANTIATE_TEST_SUITE_P(
    Writers, PlotRoundTrip,
    ::testing::Values(
        TTrip{"GPGL_CE6000", ofGPGL, 0, pu254, Plot_Scale(1), true, false, Same},
        TTrip{"GPGL_2032dpi", ofGPGL, 0, pu2032, {"", pu2032, 1}, true, false, Same},
        TTrip{"PLT_Tarvex", ofPLT_Tarvex, 0.05f, pu1016, Plot_Scale(4), true, false, Same},
        TTrip{"TSF_Speedy400", ofTSF, 0.05f, pu500, Plot_Scale(5), false, false, Same},
        // MPF bodies are millimetres from the page corner; no plot scale
        // has that unit, so it is read with unit mm and mode 0.
        TTrip{"MPF", ofMPF, 0, puMM, {"", puMM, 0}, false, false, Same},
        // The pen plotter scale reads back from the mark origin: the page
        // comes back shifted by it.
        TTrip{"PLT_Pen_LC340DR", ofPLT_Pen, 0.05f, pu1016, Plot_Scale(3), false, true,
              [](const TPDF_PathCore& core, TfPt p) {
                  return TfPt{p.X - core.Reg.Origin.X, p.Y - core.Reg.Origin.Y};
              }},
        // The D60 scale reads the sheet turned half round within the mark frame.
        TTrip{"DMPL_D60", ofDMPL, 0.05f, pu1016, Plot_Scale(2), false, false,
              [](const TPDF_PathCore& core, TfPt p) {
                  const TReg_Info& r = core.Reg;
                  return TfPt{2 * r.Origin.X + r.Mark_Size.X + r.Extent.X - p.X,
                              2 * r.Origin.Y + r.Mark_Size.Y + r.Extent.Y - p.Y};
              }}),
    [](const auto& info) { return std::string(info.param.Name); });
