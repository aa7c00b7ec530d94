// The conversion core component: owns the PDF document being converted,
// the settings that steer the conversion (TConv_Settings), what reading a
// page left (TPage_Result) and the message event every step reports
// through. The window and the command line drive the core; the steps below
// it (passes, routers, writers) take the values, never the core.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/conv_settings.h"
#include "core/core_types.h"
#include "core/error.h"
#include "core/page_result.h"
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

// The settings and the page's result are the core's own members, reached by
// their names as always (core.Options, core.ObjHs_) or as whole values
// (Settings(), Result()) for the steps that take them.
class TPDF_PathCore : public TConv_Settings, public TPage_Result {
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

    const TConv_Settings& Settings() const { return *this; }
    TConv_Settings& Settings() { return *this; }
    const TPage_Result& Result() const { return *this; }
    TPage_Result& Result() { return *this; }

    // The document's bytes as loaded, and whether a page read since has
    // been turned or mirrored: reading a page again starts from the page as
    // loaded instead of turning the turned page once more (page loading).
    // Shared with the PDF library, which reads the document from them: the
    // file is held in memory once.
    std::shared_ptr<const std::vector<unsigned char>> Doc_Bytes;
    bool Doc_Turned = false;
    // Why the last Load_Doc loaded nothing (Kind None when it loaded).
    TError Load_Error;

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
