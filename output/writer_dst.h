// The Tajima DST stitch writer: the half-cut layer as running stitches
// (lines and curves) and jumps (moves), centred on the page and led in from
// the page centre. Two stages: a stitch plan in millimetres, then 3-byte
// records in 0.1 mm steps behind a 512-byte header.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/core_types.h"
#include "core/error.h"
#include "core/path_obj.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TTajima_Raw_XY {
    float X = 0, Y = 0;  // mm, y downward like the page
};

// Kinds of stitch-plan group.
enum : std::uint8_t { tgNone = 0, tgJump = 1, tgStitch = 2 };

struct TTajima_Raw_OP {
    std::uint8_t Kind = tgNone;
    std::vector<TTajima_Raw_XY> Pts;
};

// The stitch plan.
class TTajima_Raw {
public:
    std::vector<std::unique_ptr<TTajima_Raw_OP>> Ops;
    float Stitch_Len = 2.5f;

    // Appends p unless it lies within 0.1 mm of the group's last point.
    static void Raw_Add(TTajima_Raw_OP& group, TTajima_Raw_XY p);
    // A new jump group from p0 to p1 in steps of at most step (p0 not added).
    void Raw_Jump(TTajima_Raw_XY p0, TTajima_Raw_XY p1, float step);
    // Running stitches of at most len from p0 to p1.
    void Raw_Line(TTajima_Raw_XY p0, TTajima_Raw_XY p1, float len);
    // Running stitches of about len along a cubic Bezier.
    void Raw_Curve(const std::array<TTajima_Raw_XY, 4>& P, float len);
    // Drops the groups before the first stitch group.
    void Raw_Trim_Lead();
    // Moves the plan so that the page centre becomes (0, 0); returns the first
    // stitch point after the move ((0, 0) moved when there is none).
    TTajima_Raw_XY Raw_Center(float page_w_mm, float page_h_mm);
    // Puts a jump group from (0, 0) to p before all groups.
    void Raw_Lead_In(TTajima_Raw_XY p);
    // The plan as text lines: "None"/"Move"/"Line" per group, then its
    // points "  %4.2f,%4.2f".
    void Raw_Dump(TStrings& lines) const;

private:
    TTajima_Raw_OP& Stitch_Group();
};

// Kinds of DST record; drUnused has a code but nothing writes it.
enum : std::uint8_t { drStitch = 0, drUnused = 1, drJump = 2, drColor_Change = 3, drEnd = 4 };

struct TDST_Record {
    std::uint8_t Kind = drStitch;
    int DX = 0, DY = 0;     // 0.1 mm, DY upward
};

// The records and the file.
class TDST_Doc {
public:
    double Cur_X = 0, Cur_Y = 0;  // mm, on the 0.1 mm grid
    std::vector<TDST_Record> Records;

    void DST_Reset();
    // A record to (x, y) mm from the position reached so far; steps longer
    // than one record holds are split into several records of the kind.
    void DST_Add(std::uint8_t kind, double x, double y);
    static std::array<std::uint8_t, 3> DST_Encode(const TDST_Record& r);
    // The whole file: header, records and the end record; empty when there
    // are no records.
    std::string DST_Bytes(const std::string& file_name) const;
    // Writes DST_Bytes; true when nothing was to be written.
    TError DST_Save(const std::string& file_name) const;
    // The 512-byte header.
    std::string DST_Header(const std::string& file_name) const;
};

// The header label: the file name without folder and extension, its first
// 16 characters, padded with blanks.
std::string DST_Label(const std::string& file_name);

struct TTajima {
    TTajima_Raw Raw;
    TDST_Doc Dst;

    // Plan to records, then the file's bytes (empty when there is nothing
    // to stitch: no file is then written).
    std::string DST_Build_Bytes(const std::string& file_name);
    // DST_Build_Bytes written to file_name when not empty.
    TError DST_Build(const std::string& file_name);
};

// Writes objects as a stitch file; page size in points, stitch length in mm.
// The plan's text goes to plan_lines when given. Says why when the stitch
// length is out of range (Bad_Setting) or the file cannot be written.
TError Render_Stitch(const TObj_List& objects, const std::string& file_name, float page_w,
                     float page_h, float stitch_len, TStrings* plan_lines = nullptr);
// What Render_Stitch writes, worked out without writing: the file's bytes
// ("" when no stitch is placed, and no file is to be written) and the plan.
TError Stitch_Bytes(const TObj_List& objects, const std::string& file_name, float page_w, float page_h,
                    float stitch_len, std::string& bytes, TStrings* plan_lines = nullptr);
