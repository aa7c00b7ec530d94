// Enumerations, settings sets and records of the conversion core.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/geometry.h"
#include "core/msg_code.h"
#include "core/route_style.h"

#include <cstdint>
#include <string>
#include <vector>

enum TNum_Format : std::uint8_t { nfInteger, nfFloat };
enum TRoute_Level : std::uint8_t { rlNone, rlLow, rlNormal, rlHigh };
enum TRenderOption : std::uint8_t { roRegMark, roHalfCut, roFullCut, roPlotting };

enum TCoreOption : std::uint8_t {
    coNone,
    coLoad_Inc_FillObj,
    coLoad_Prn_Source,
    coLoad_Doc_Rot090,
    coLoad_Doc_Rot180,
    coLoad_Doc_Rot270,
    coLoad_Doc_FlipH,
    coLoad_Doc_FlipV,
    coOpti_Route,
    coOpti_SameObj,
    coOpti_SmallObj,
    coOpti_AdjStartPt,
    coOpti_RegFromObjs,
    coOpti_Line,
    coOpti_Curve,
    coOpti_Angle,
    coOpti_Near,
    coOpti_CutSort,
    coRender_Show_Route,
    coRender_Show_iObj,
    coRender_Show_ptOp,
    coRender_Show_iOp,
    coRender_Show_Layer,
    coRender_Warn_Opened,
    coRender_Warn_Angle,
    coRender_Warn_Line,
    coRender_Warn_Curve,
    coRender_Warn_Near,
};

// A Pascal-style set over a small enumeration: bit i is member i.
template <typename E>
class TEnum_Set {
public:
    constexpr TEnum_Set() = default;
    constexpr TEnum_Set(std::initializer_list<E> items)
    {
        for (E e : items)
            Bits_ |= Bit(e);
    }
    constexpr bool Has(E e) const { return (Bits_ & Bit(e)) != 0; }
    constexpr void Include(E e) { Bits_ |= Bit(e); }
    constexpr void Exclude(E e) { Bits_ &= ~Bit(e); }
    constexpr void Set(E e, bool on) { on ? Include(e) : Exclude(e); }
    constexpr std::uint32_t Bits() const { return Bits_; }
    constexpr bool operator==(const TEnum_Set&) const = default;

private:
    static constexpr std::uint32_t Bit(E e) { return std::uint32_t{1} << static_cast<unsigned>(e); }
    std::uint32_t Bits_ = 0;
};

using TStrings = std::vector<std::string>;

using TCoreOptions = TEnum_Set<TCoreOption>;
using TRenderOptions = TEnum_Set<TRenderOption>;

// Statistics of one object list at one moment; lengths in mm once finished.
struct TReport {
    int Obj_Count = 0;
    float Obj_Len = 0, Move_X = 0, Move_Y = 0, Move_Len = 0, Total_Len = 0;
    float Efficiency = 0, Print_Time = 0;
    int Line_Opt_Count = 0;
    std::string Summary;
};

struct TReports {
    TReport Source, Optimized, Routed;
};

// Registration information of the current page, in points.
struct TReg_Info {
    TfPt Origin;
    TfPt Mark_Size;
    TfPt Extent;
};

struct TCore_Colors {
    TColor Clr_Opened = 0x2492FF;
    TColor Clr_Angle = 0xFF00FF;
    TColor Clr_Line = 0x0000FF;
    TColor Clr_Curve = 0x40FF00;
    TColor Clr_Near = 0xFF8000;
    TColor Clr_Plot = 0x8000FF;
    // Lists cut in crease mode: a line pressed in, not cut.
    TColor Clr_Crease = 0xB07820;
    TColor Clr_Layer[10] = {0x74A600, 0x800080, 0xFF0000, 0xFF00FF, 0x800000,
                            0x0000FF, 0xFFFF00, 0x808080, 0x008000, 0x808000};
};
