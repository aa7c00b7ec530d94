// SPDX-License-Identifier: AGPL-3.0-or-later
#include "output/writer_plt_merged.h"
#include "core/path_walk.h"

#include "core/text_format.h"
#include "core/units.h"
#include "optimize/curve_toolkit.h"
#include "output/curve_piece_counts.h"
#include "output/writer_common.h"

#include <algorithm>
#include <cctype>
#include <cmath>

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
    return num_format == 1 ? Fmt("%1.1f", v) : Int_Text(v);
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

// Objects whose curves are set up together: enough curves to keep every
// worker busy, few enough points to hold.
constexpr size_t kObjs_Per_Block = 2048;

}  // namespace

void Write_PLT_Tarvex(const TPDF_PathCore&, const TObj_List& objects, TStrings& lines,
                      const TTarvex_Options& options)
{
    double fid = options.Curve_Fidelity;
    if (fid > 100)
        fid = 100;
    if (fid < 50)
        fid = 50;
    const double ratio = fid / 100;
    const double dpi = options.Dpi;
    const float bottom = options.Ref_Box.Bottom;
    auto Conv = [&](double x, double y) {
        return TfPt{static_cast<float>(Pt_To_Px(dpi, x)), static_cast<float>(Pt_To_Px(dpi, bottom - y))};
    };

    lines.push_back(options.Header + ";");
    // Every curve is set up once, on the worker threads, for its count
    // and its points together; a block of objects at a time, so that the
    // points of a large page are not all held at once.
    TCurve_Pieces pieces;
    size_t next_curve = 0, block_end = 0;
    TObj_Pts run;
    TOPlt plt;
    for (size_t k = 0; k < objects.size(); ++k) {
        if (k == block_end) {
            block_end = std::min(objects.size(), k + kObjs_Per_Block);
            pieces = Curve_Piece_Points(objects, k, block_end, ratio);
            next_curve = 0;
        }
        const auto& obj = objects[k];
        plt.OPlt_Reset();
        Walk_Ops(obj->Ops, TOp_Walker{[&](const TPath_Op& op) {
                                          plt.OPlt_Flush(run, options.Num_Format);
                                          TfPt p = Conv(op.Pt[1].X, op.Pt[1].Y);
                                          plt.OPlt_Cmd("PU", Coord_Text(p.X, options.Num_Format) + "," +
                                                                 Coord_Text(p.Y, options.Num_Format) + ";");
                                      },
                                      [&](const TPath_Op& op) {
                                          run.ObjPts_Add(Conv(op.Pt[1].X, op.Pt[1].Y), options.Min_Dist);
                                      },
                                      [&](const TPath_Op& op) {
                                          const std::vector<TdPt>& pts = pieces.Pts[next_curve++];
                                          // A curve of one point adds its end point once.
                                          if (pts.empty()) {
                                              run.ObjPts_Add(Conv(op.Pt[3].X, op.Pt[3].Y), options.Min_Dist);
                                              return;
                                          }
                                          for (const TdPt& p : pts)
                                              run.ObjPts_Add(Conv(p.X, p.Y), options.Min_Dist);
                                      }});
        plt.OPlt_Flush(run, options.Num_Format);
        plt.OPlt_Copy(lines);
    }
}
