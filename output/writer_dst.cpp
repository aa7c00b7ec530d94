// SPDX-License-Identifier: AGPL-3.0-or-later
#include "output/writer_dst.h"
#include "core/path_walk.h"

#include "core/text_format.h"
#include "core/units.h"
#include "optimize/curve_toolkit.h"
#include "core/file_write.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using TXY = TTajima_Raw_XY;

float Dist(TXY a, TXY b)
{
    double dx = static_cast<double>(b.X) - a.X, dy = static_cast<double>(b.Y) - a.Y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

TXY Lerp(TXY p0, TXY p1, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return {static_cast<float>((1 - t) * p0.X + t * p1.X), static_cast<float>((1 - t) * p0.Y + t * p1.Y)};
}

TXY Curve_At(const TdPt4& P, double t)
{
    TdPt p = Bezier_Point(P, std::clamp(t, 0.0, 1.0));
    return {static_cast<float>(p.X), static_cast<float>(p.Y)};
}

// The most one record moves on an axis, in 0.1 mm.
constexpr int Max_Step = 121;

}  // namespace

void TTajima_Raw::Raw_Add(TTajima_Raw_OP& group, TXY p)
{
    if (!group.Pts.empty() && Dist(group.Pts.back(), p) <= 0.1f)
        return;
    group.Pts.push_back(p);
}

TTajima_Raw_OP& TTajima_Raw::Stitch_Group()
{
    if (Ops.empty() || Ops.back()->Kind != tgStitch) {
        Ops.push_back(std::make_unique<TTajima_Raw_OP>());
        Ops.back()->Kind = tgStitch;
    }
    return *Ops.back();
}

void TTajima_Raw::Raw_Jump(TXY p0, TXY p1, float step)
{
    Ops.push_back(std::make_unique<TTajima_Raw_OP>());
    TTajima_Raw_OP& g = *Ops.back();
    g.Kind = tgJump;
    float d = Dist(p0, p1);
    if (d > step) {
        long long count = static_cast<long long>(std::trunc(d / step));
        for (long long i = 1; i <= count; ++i)
            Raw_Add(g, Lerp(p0, p1, i * static_cast<double>(step) / d));
    }
    Raw_Add(g, p1);
}

void TTajima_Raw::Raw_Line(TXY p0, TXY p1, float len)
{
    TTajima_Raw_OP& g = Stitch_Group();
    float d = Dist(p0, p1);
    if (d <= len) {
        Raw_Add(g, p1);
        return;
    }
    // Whole stitches while more than two remain, then the rest in one or two
    // stitches so that neither of the last two is shorter than len / 2.
    Raw_Add(g, p0);
    TXY last = p0;
    long long k = 0;
    while (Dist(last, p1) > 2 * len) {
        ++k;
        last = Lerp(p0, p1, k * static_cast<double>(len) / d);
        Raw_Add(g, last);
    }
    float r = Dist(last, p1);
    if (r < 1.5f * len)
        Raw_Add(g, Lerp(last, p1, 0.5));
    else
        Raw_Add(g, Lerp(p0, p1, (k + 1) * static_cast<double>(len) / d));
    Raw_Add(g, p1);
}

void TTajima_Raw::Raw_Curve(const std::array<TXY, 4>& pts, float len)
{
    TTajima_Raw_OP& g = Stitch_Group();
    TdPt4 P;
    for (int i = 0; i < 4; ++i)
        P[i] = {pts[i].X, pts[i].Y};
    double c = 0;
    TXY prev = Curve_At(P, 0);
    for (int k = 1; k <= 100; ++k) {
        TXY p = Curve_At(P, k / 100.0);
        c += Dist(prev, p);
        prev = p;
    }
    if (c <= len) {
        Raw_Add(g, pts[3]);
        return;
    }
    // Walk in tenths of a stitch and stitch whenever a stitch length is
    // reached: spacing between one and about 1.1 stitch lengths.
    TXY q = Curve_At(P, 0);
    Raw_Add(g, q);
    const double step = len / 10.0;
    for (long long k = 0;; ++k) {
        double s = k * step;
        if (s / c > 1)
            break;
        TXY p = Curve_At(P, s / c);
        if (Dist(q, p) >= len) {
            Raw_Add(g, p);
            q = p;
        }
    }
    Raw_Add(g, Curve_At(P, 1));
}

void TTajima_Raw::Raw_Trim_Lead()
{
    auto first = std::find_if(Ops.begin(), Ops.end(), [](const auto& g) { return g->Kind == tgStitch; });
    if (first != Ops.end())
        Ops.erase(Ops.begin(), first);
}

TXY TTajima_Raw::Raw_Center(float page_w_mm, float page_h_mm)
{
    TXY f{0, 0};
    for (const auto& g : Ops)
        if (g->Kind == tgStitch && !g->Pts.empty()) {
            f = g->Pts.front();
            break;
        }
    const float dx = -page_w_mm / 2, dy = -page_h_mm / 2;
    for (auto& g : Ops)
        for (TXY& p : g->Pts) {
            p.X += dx;
            p.Y += dy;
        }
    return {f.X + dx, f.Y + dy};
}

void TTajima_Raw::Raw_Lead_In(TXY p)
{
    Raw_Jump({0, 0}, p, 10);
    std::rotate(Ops.begin(), Ops.end() - 1, Ops.end());
}

void TTajima_Raw::Raw_Dump(TStrings& lines) const
{
    static const char* const names[] = {"None", "Move", "Line"};
    lines.clear();
    for (const auto& g : Ops) {
        lines.push_back(g->Kind <= tgStitch ? names[g->Kind] : "None");
        for (const TXY& p : g->Pts) {
            // "  %4.2f,%4.2f" without a printf call per point.
            std::string line = "  ";
            Append_Fixed(line, p.X, 2, 4);
            line += ',';
            Append_Fixed(line, p.Y, 2, 4);
            lines.push_back(std::move(line));
        }
    }
}

void TDST_Doc::DST_Reset()
{
    Records.clear();
    Cur_X = Cur_Y = 0;
}

void TDST_Doc::DST_Add(std::uint8_t kind, double x, double y)
{
    double dX = x - Cur_X, dY = y - Cur_Y;
    // The position follows the rounded steps, so rounding never adds up.
    long long ix = Round_Even(static_cast<float>(dX * 10));
    long long iy = Round_Even(static_cast<float>(-dY * 10));
    Cur_X += ix / 10.0;
    Cur_Y -= iy / 10.0;
    // One record holds at most 121 units per axis; a longer step becomes
    // several equal records of the same kind that add up to it exactly.
    long long most = std::max(std::llabs(ix), std::llabs(iy));
    long long parts = std::max<long long>(1, (most + Max_Step - 1) / Max_Step);
    for (long long j = 0; j < parts; ++j) {
        TDST_Record r;
        r.Kind = kind;
        r.DX = static_cast<int>(ix * (j + 1) / parts - ix * j / parts);
        r.DY = static_cast<int>(iy * (j + 1) / parts - iy * j / parts);
        Records.push_back(r);
    }
}

namespace {

// Balanced ternary digits of v (-121..121) into the bits of the record:
// bits[0] is the +81 bit, bits[1] -81, then +27, -27, +9, -9, +3, -3, +1, -1.
struct TAxis_Bits {
    std::uint8_t byte, mask;
};

void Encode_Axis(int v, const TAxis_Bits (&bits)[10], std::array<std::uint8_t, 3>& out)
{
    static const int weight[] = {81, 27, 9, 3, 1};
    static const int limit[] = {40, 13, 4, 1, 0};
    for (int i = 0; i < 5; ++i) {
        if (v > limit[i]) {
            v -= weight[i];
            out[bits[2 * i].byte] |= bits[2 * i].mask;
        }
        if (v < -limit[i]) {
            v += weight[i];
            out[bits[2 * i + 1].byte] |= bits[2 * i + 1].mask;
        }
    }
}

constexpr TAxis_Bits X_Bits[10] = {{2, 0x04}, {2, 0x08}, {1, 0x04}, {1, 0x08}, {0, 0x04},
                                   {0, 0x08}, {1, 0x01}, {1, 0x02}, {0, 0x01}, {0, 0x02}};
constexpr TAxis_Bits Y_Bits[10] = {{2, 0x20}, {2, 0x10}, {1, 0x20}, {1, 0x10}, {0, 0x20},
                                   {0, 0x10}, {1, 0x80}, {1, 0x40}, {0, 0x80}, {0, 0x40}};

}  // namespace

std::array<std::uint8_t, 3> TDST_Doc::DST_Encode(const TDST_Record& r)
{
    std::array<std::uint8_t, 3> out{0, 0, 0};
    switch (r.Kind) {
    case drStitch: out[2] = 0x03; break;
    case drUnused: out[2] = 0x43; break;
    case drJump: out[2] = 0x83; break;
    case drColor_Change: out[2] = 0xC3; return out;
    case drEnd: out[2] = 0xF3; return out;
    default: return out;
    }
    Encode_Axis(r.DX, X_Bits, out);
    Encode_Axis(r.DY, Y_Bits, out);
    return out;
}

std::string DST_Label(const std::string& file_name)
{
    std::string name = file_name;
    auto slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    auto dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.erase(dot);
    name = name.substr(0, 16);
    // The header is ASCII; other bytes would be read as garbage.
    for (char& c : name)
        if (static_cast<unsigned char>(c) >= 0x80 || static_cast<unsigned char>(c) < 0x20)
            c = '_';
    name.resize(16, ' ');
    return name;
}

std::string TDST_Doc::DST_Header(const std::string& file_name) const
{
    long long x = 0, y = 0, max_x = 0, min_x = 0, max_y = 0, min_y = 0;
    int colours = 0;
    for (const TDST_Record& r : Records) {
        x += r.DX;
        y += r.DY;
        max_x = std::max(max_x, x);
        min_x = std::min(min_x, x);
        max_y = std::max(max_y, y);
        min_y = std::min(min_y, y);
        if (r.Kind == drColor_Change)
            ++colours;
    }
    // The extents of the design in 0.1 mm, in the fields' fixed widths.
    auto Pos = [](long long v) { return Fmt("%05lld", std::min<long long>(v, 99999)); };
    auto Neg = [](long long v) { return "-" + Fmt("%04lld", std::min<long long>(-v, 9999)); };
    long long count = std::min<long long>(static_cast<long long>(Records.size()), 9999999);

    std::string h;
    h.reserve(512);
    h += "LA:" + DST_Label(file_name) + "\r";
    h += "ST:" + Fmt("%07lld", count) + "\r";
    h += "CO:" + Fmt("%03d", std::min(colours, 999)) + "\r";
    h += "+X:" + Pos(max_x) + "\r";
    h += "-X:" + Neg(min_x) + "\r";
    h += "+Y:" + Pos(max_y) + "\r";
    h += "-Y:" + Neg(min_y) + "\r";
    h += "AX:+00000\r";
    h += "AY:+00000\r";
    h += "MX:+00000\r";
    h += "MY:+00000\r";
    h += "PD:******\r";
    h += "\x1A   ";
    h.resize(512, ' ');
    return h;
}

std::string TDST_Doc::DST_Bytes(const std::string& file_name) const
{
    if (Records.empty())
        return {};
    std::string bytes = DST_Header(file_name);
    bytes.reserve(512 + 3 * Records.size() + 3);
    for (const TDST_Record& r : Records) {
        auto b = DST_Encode(r);
        bytes.append(reinterpret_cast<const char*>(b.data()), 3);
    }
    bytes += std::string("\x00\x00\xF3", 3);
    return bytes;
}

TError TDST_Doc::DST_Save(const std::string& file_name) const
{
    if (Records.empty())
        return {};
    return Write_File(file_name, DST_Bytes(file_name));
}

std::string TTajima::DST_Build_Bytes(const std::string& file_name)
{
    if (Raw.Ops.empty())
        return {};
    Dst.DST_Reset();
    for (const auto& g : Raw.Ops)
        for (const TXY& p : g->Pts)
            Dst.DST_Add(g->Kind == tgJump ? drJump : drStitch, p.X, p.Y);
    return Dst.DST_Bytes(file_name);
}

TError TTajima::DST_Build(const std::string& file_name)
{
    const std::string bytes = DST_Build_Bytes(file_name);
    return bytes.empty() ? TError{} : Write_File(file_name, bytes);
}

TError Stitch_Bytes(const TObj_List& objects, const std::string& file_name, float page_w, float page_h,
                    float stitch_len, std::string& bytes, TStrings* plan_lines)
{
    bytes.clear();
    // Below this the stitch walk would place millions of points that the
    // 0.1 mm rule throws away again.
    if (!(stitch_len >= 0.01f))
        return {TError_Kind::Bad_Setting, "Stitch length " + Fmt("%g", stitch_len) + " mm is too small (0.01 mm or more)",
                file_name};
    TTajima t;
    t.Raw.Stitch_Len = stitch_len;
    auto Mm = [](TfPt p) { return TXY{Pt_To_Mm(p.X), Pt_To_Mm(p.Y)}; };
    TXY cur{0, 0};
    for (const auto& obj : objects)
        Walk_Ops(obj->Ops, TOp_Walker{[&](const TPath_Op& op) {
                                          t.Raw.Raw_Jump(cur, Mm(op.Pt[1]), 10);
                                          cur = Mm(op.Pt[1]);
                                      },
                                      [&](const TPath_Op& op) {
                                          t.Raw.Raw_Line(cur, Mm(op.Pt[1]), stitch_len);
                                          cur = Mm(op.Pt[1]);
                                      },
                                      [&](const TPath_Op& op) {
                                          t.Raw.Raw_Curve({cur, Mm(op.Pt[1]), Mm(op.Pt[2]), Mm(op.Pt[3])},
                                                          stitch_len);
                                          cur = Mm(op.Pt[3]);
                                      }});
    t.Raw.Raw_Trim_Lead();
    TXY f = t.Raw.Raw_Center(Pt_To_Mm(page_w), Pt_To_Mm(page_h));
    t.Raw.Raw_Lead_In(f);
    if (plan_lines) {
        t.Raw.Raw_Dump(*plan_lines);
        if (!objects.empty())
            plan_lines->push_back(Obj_Is_Open(*objects.back()) ? "Open" : "Close");
    }
    bytes = t.DST_Build_Bytes(file_name);
    return {};
}

TError Render_Stitch(const TObj_List& objects, const std::string& file_name, float page_w,
                     float page_h, float stitch_len, TStrings* plan_lines)
{
    std::string bytes;
    if (TError error = Stitch_Bytes(objects, file_name, page_w, page_h, stitch_len, bytes, plan_lines))
        return error;
    return bytes.empty() ? TError{} : Write_File(file_name, bytes);
}
