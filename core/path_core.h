// The conversion core component: owns the PDF document being converted,
// the object lists the conversion fills, the settings that steer it and
// the message event every step reports through.
//
// The operations of the later stages (script reading, pipeline, passes,
// routing, writers) are free functions taking the core, declared in their
// own headers.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/core_types.h"
#include "core/cutter_options.h"
#include "core/error.h"
#include "core/path_obj.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TPDF_Comp;
class TPDF_Doc;
class TPDF_Page;

// A list of boxes the view outlines in red; nothing in the conversion fills it.
struct TClustering {
    std::vector<TfRect> Boxes;
};

using TStrings = std::vector<std::string>;

class TPDF_PathCore {
public:
    using TOnDebug = std::function<void(TMsg_Code, const std::string&)>;
    using TOnPage = std::function<void(TPDF_Page*)>;

    TPDF_PathCore();
    ~TPDF_PathCore();
    TPDF_PathCore(const TPDF_PathCore&) = delete;
    TPDF_PathCore& operator=(const TPDF_PathCore&) = delete;

    // Owned PDF component and the document being converted (one A4 page at
    // creation; loading a file swaps the content behind the same object).
    TPDF_Comp* Comp() const { return Comp_.get(); }
    TPDF_Doc* Doc() const { return Doc_.get(); }

    TfPt Page_Size{300, 300};
    TReg_Info Reg{{0, 0}, {120, 120}, {300, 300}};
    TStrings Text;
    // The document's bytes as loaded, and whether a page read since has
    // been turned or mirrored: reading a page again starts from the page as
    // loaded instead of turning the turned page once more (page loading).
    // Shared with the PDF library, which reads the document from them: the
    // file is held in memory once.
    std::shared_ptr<const std::vector<unsigned char>> Doc_Bytes;
    bool Doc_Turned = false;
    // Why the last Load_Doc loaded nothing (Kind None when it loaded).
    TError Load_Error;
    // What of the page last read could not be read in full (a damaged
    // content stream, an abandoned drawing), one line each; empty when the
    // page was read completely.
    TStrings Page_Faults;

    TObj_List Regs_, ObjHs_, ObjFs_, Plts_;
    TRgn_List Info_FillObjs;
    TReports Reports;  // of the pipeline's last run
    // The figures of each cut list of the page last read (all zero when
    // its layer is not on the page or holds nothing).
    TReports Half_Reports, Full_Reports;

    TCoreOptions Options{coOpti_Route, coOpti_SameObj, coOpti_SmallObj, coOpti_AdjStartPt,
                         coOpti_Line, coOpti_Curve, coOpti_Angle, coOpti_CutSort,
                         coRender_Show_iObj};
    TRenderOptions Renders{roRegMark, roHalfCut, roFullCut};
    TRoute_Style Opti_Route_Style = rsRoute_TSP;
    TRoute_Level Opti_Route_Level = rlHigh;
    // Seconds the best route may search before it keeps the best tour so far.
    float Opti_Route_Time = 2;
    float Opti_SmallObj = 0.1f, Opti_Line = 0.2f, Opti_Curve = 1, Opti_Near = 5;
    TNum_Format Save_Num_Format = nfInteger;
    // Overcut, blade offset, pens and the send device of plotter jobs.
    TCutter_Options Cutter;
    std::string Layer_HalfCut = "KissCut";
    std::string Layer_FlexCut = "FlexCut";
    float Warn_Angle = 35, Warn_Angle_Len = 5, Warn_Near = 2;
    TCore_Colors Colors;
    TClustering Clusters;

    TOnDebug OnDebug;
    TOnPage OnPageLayer;
    TOnPage OnPage;

    void Debug_Msg(TMsg_Code code, const std::string& text) const;
    void Debug_Msg(const std::string& text) const { Debug_Msg(mcMsg, text); }
    // Adds a line to Page_Faults unless it is there already.
    void Note_Page_Fault(const std::string& fault);

    void Objs_Clear(TObj_List& list);
    void Objs_Clear_All();
    void Plts_Clear() { Objs_Clear(Plts_); }

    // Object building; each operation writes the new current point to
    // p_out, and does nothing at all (p_out untouched) when obj is null.
    std::unique_ptr<TPath_Obj> Obj_New();
    void Obj_Move_To(TPath_Obj* obj, TfPt cur, TfPt& p_out, TfPt p);
    void Obj_Line_To(TPath_Obj* obj, TfPt cur, TfPt& p_out, float tol, TfPt p);
    void Obj_Curve_To(TPath_Obj* obj, TfPt cur, TfPt& p_out, TfPt c1, TfPt c2, TfPt p);
    void Obj_Close(TPath_Obj* obj, TfPt cur, TfPt& p_out);
    void Obj_Stroke(TPath_Obj* obj, int r, int g, int b);
    void Obj_Fill(TPath_Obj* obj, int r, int g, int b);
    void Obj_Paint(TPath_Obj* obj, std::uint8_t v);
    void Obj_Split(TObj_List& list, const TPath_Obj& obj);
    static void Objs_Set_Color(TObj_List& list, TColor stroke, TColor fill);
    static void Objs_Set_Owner(TObj_List& list, const TObj_List* owner);

private:
    std::unique_ptr<TPDF_Comp> Comp_;
    std::unique_ptr<TPDF_Doc> Doc_;
};
