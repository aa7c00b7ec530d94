// Objects built by hand for the writer tests: every field a writer reads is
// set explicitly, so the expected texts do not hang on the flattening.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/path_core.h"
#include "pdf/pdf_doc.h"
#include "pdf/pdf_page.h"

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// A namespace of their own keeps these helpers apart from those of the
// other test files linked into the same program.
#include "support/temp_dir.h"

namespace out_test {

inline TPath_Op Op_Move(TfPt to, TfPt from = {})
{
    TPath_Op op(okMove);
    op.Pt[0] = from;
    op.Pt[1] = to;
    return op;
}

inline TPath_Op Op_Line(TfPt a, TfPt b, std::uint8_t mark = 0, TfPt A = {}, TfPt B = {})
{
    TPath_Op op(okLine);
    op.Pt[0] = a;
    op.Pt[1] = b;
    op.Line_Mark = mark;
    op.Mark_A = A;
    op.Mark_B = B;
    return op;
}

// A curve; res, when given, are its flattened points and len its length.
inline TPath_Op Op_Curve(TfPt a, TfPt b, TfPt c, TfPt d, TfPt_ArrayD res = {}, float len = 0)
{
    TPath_Op op(okCurve);
    op.Pt = {a, b, c, d};
    if (!res.empty())
        Op_Set_Pts(op, std::move(res), TfPt_ArrayD{TfPt{}});
    op.Len = len;
    return op;
}

inline std::unique_ptr<TPath_Obj> Make_Obj(std::vector<TPath_Op> ops, TColor stroke = 0)
{
    auto obj = std::make_unique<TPath_Obj>();
    obj->Ops = std::move(ops);
    obj->Has_Stroke = true;
    obj->Stroke_Color = stroke;
    obj->Clip = 0;
    return obj;
}

// A closed polygon through pts: a move and one line per side.
inline std::unique_ptr<TPath_Obj> Make_Polygon(std::vector<TfPt> pts, TColor stroke = 0)
{
    std::vector<TPath_Op> ops{Op_Move(pts[0])};
    for (size_t i = 0; i < pts.size(); ++i)
        ops.push_back(Op_Line(pts[i], pts[(i + 1) % pts.size()]));
    return Make_Obj(std::move(ops), stroke);
}

inline TObj_List Make_List(std::vector<std::unique_ptr<TPath_Obj>> objs)
{
    TObj_List list;
    for (auto& o : objs)
        list.push_back(std::move(o));
    return list;
}

// Moves objects into list (the lists of a core cannot be brace-initialized).
template <typename... T>
void Fill_List(TObj_List& list, T&&... objs)
{
    (list.push_back(std::forward<T>(objs)), ...);
}

inline std::string Test_Data(const std::string& rel)
{
    const char* dir = std::getenv("VANTREL_TEST_DATA");
    return std::string(dir ? dir : "data") + "/" + rel;
}

inline std::string Read_All(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

inline std::string Join(const TStrings& lines, const char* sep = "\n")
{
    std::string s;
    for (const auto& l : lines)
        s += l + sep;
    return s;
}

// The small page every format is written from: four marks listed
// left-top, right-top, right-bottom, left-bottom; a rectangle, and a red
// curve with a line whose end is covered, for the half cut; a yellow open
// corner for the full cut.
inline void Golden_Page(TPDF_PathCore& core)
{
    core.Page_Size = {200, 100};
    core.Doc()->Page()->Set_Size(core.Page_Size);
    core.Reg = {{10, 20}, {8, 8}, {180, 60}};
    for (TfPt c : {TfPt{14, 24}, TfPt{194, 24}, TfPt{194, 84}, TfPt{14, 84}}) {
        auto m = Make_Polygon({{c.X - 4, c.Y - 4}, {c.X + 4, c.Y - 4}, {c.X - 4, c.Y + 4}});
        m->Center = c;
        core.Regs_.push_back(std::move(m));
    }
    core.ObjHs_.push_back(Make_Polygon({{20, 30}, {60, 30}, {60, 50.5f}, {20, 50.5f}}));
    core.ObjHs_.push_back(Make_Obj({Op_Move({80, 30}),
                                    Op_Curve({80, 30}, {80, 50}, {120, 50}, {120, 30},
                                             {{80, 30}, {86.25f, 41.25f}, {100, 45}, {113.75f, 41.25f}, {120, 30}},
                                             55.79f),
                                    Op_Line({120, 30}, {150, 30}, 4, {140, 30}, {150, 30})},
                                   0x0000FF));
    core.ObjFs_.push_back(Make_Obj({Op_Move({10, 70}), Op_Line({10, 70}, {190, 70}), Op_Line({190, 70}, {190, 90})},
                                   0x00FFFF));
}

// Runs a shell command; its output (both streams) and "\nexit N".
std::string Run_Command(const std::string& cmd);

// A fresh folder under the system temp folder, removed with the object.
}  // namespace out_test
