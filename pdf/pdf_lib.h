// SPDX-License-Identifier: AGPL-3.0-or-later
// Our thin adapter over MuPDF: the library operations the PDF component
// needs, with documents held by integer IDs, a selected document and, per
// document, a selected page, content stream and font.
//
// No MuPDF error leaves this class: every call into MuPDF is guarded, and a
// failure gives 0, false or an empty result; the library's message is kept
// in Last_Error() and sent through OnMessage.
#pragma once

#include "core/bitmap32.h"
#include "core/error.h"
#include "core/msg_code.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

class TPDF_Comp;
struct TSpot_Pick;
struct TArt_Mask;
class TPage_Path_Sink;

// Render options of Render_Document_To_Files.
enum : int { roEPS = 4, roHTML5 = 9 };

class TPDF_Lib {
public:
    explicit TPDF_Lib(TPDF_Comp* comp = nullptr);
    ~TPDF_Lib();
    TPDF_Lib(const TPDF_Lib&) = delete;
    TPDF_Lib& operator=(const TPDF_Lib&) = delete;

    TPDF_Comp* Comp() const { return Comp_; }
    fz_context* Ctx() const { return Ctx_; }

    // Errors and MuPDF's own warnings, one line each; a warning comes
    // with its code and without its head.
    std::function<void(TMsg_Code, const std::string&)> OnMessage;
    // Progress in percent; drawing is true while a page is rendered.
    std::function<void(bool drawing, int percent)> OnProgress;
    const std::string& Last_Error() const { return Last_Error_; }
    // Why the last Load_From_Stream failed (Kind None after a success).
    const TError& Load_Error() const { return Load_Error_; }

    // The running MuPDF version, empty when no context could be made.
    std::string Version_Text() const;

    // Documents. IDs start at 1; 0 means none.
    int New_Document();
    int Select_Document(int id);
    int Selected_Document() const { return Selected_; }
    int Document_Count() const { return static_cast<int>(Docs_.size()); }
    int Document_ID(int index) const;  // index from 1
    int Remove_Document(int id);
    // 1 on success: the loaded document is new and selected.
    int Load_From_Stream(const std::vector<unsigned char>& data, const std::string& password);
    // The same, reading from data itself (kept with the document) instead of
    // a copy.
    int Load_From_Shared(std::shared_ptr<const std::vector<unsigned char>> data, const std::string& password);
    int Save_To_Stream(std::vector<unsigned char>& data);
    std::string Get_Information(int key);
    int Set_Information(int key, const std::string& text);
    int Object_Count();

    // Pages of the selected document, numbered from 1.
    int Page_Count();
    int Select_Page(int n);
    int Selected_Page();
    int New_Page();  // the new page count, 0 on failure
    int Move_Page(int n);
    double Page_Width();
    double Page_Height();
    int Set_Page_Dimensions(double w, double h);
    int Page_Rotation();  // the page's /Rotate: 0, 90, 180 or 270
    // The page as a viewer shows it: the size of its crop box turned by its
    // /Rotate, and the matrix from user space to that frame (origin at the
    // top-left corner, y downward), which every drawing of ours uses. False
    // when there is no selected page.
    bool Page_View(double& width, double& height, fz_matrix& to_view);
    // Box types 1 MediaBox .. 5 ArtBox; dims 0..3 Left, Top, Width, Height
    // in user space (origin bottom-left, Top the upper edge).
    int Has_Page_Box(int type);
    double Get_Page_Box(int type, int dim);
    int Set_Page_Box(int type, double left, double top, double width, double height);
    int Clear_Page_Box(int type);

    // The page's content as a form XObject (resources kept), removed from
    // the document. Returns the capture ID, 0 on failure or for the only page.
    int Capture_Page(int n);
    int Draw_Captured_Page_Turned(int id, double left, double bottom, double width, double height, double angle);
    int Draw_Captured_Page_Matrix(int id, double m11, double m12, double m21, double m22, double mdx, double mdy);

    // Rendering; only visible optional content is drawn.
    int Render_Page_To_Bitmap(double dpi, int page, TBitmap32& bitmap);
    std::string Render_Page_To_Text(double dpi, int page, int options);
    // The canvas script of only what the page paints in one spot colour
    // (see TSpot_Pick: spot.Seen, when given, receives every colorant met).
    std::string Render_Page_Spot_To_Text(double dpi, int page, const TSpot_Pick& spot);
    // The page's paths, in points, through sink (see Walk_Page_Paths), and
    // where its raster art prints (see Raster_Art_Mask), with the layers as
    // they are shown now. False when the page could not be read in full
    // (Last_Text_Fault says why).
    bool Walk_Page(int page, TPage_Path_Sink& sink);
    bool Page_Raster_Art(int page, float dpi, float white_level, TArt_Mask& mask);
    // False when nothing the page's content can reach names a spot colour
    // space (see pdf/spot_spaces.h); true too when that cannot be told.
    bool Page_May_Paint_Spot(int page);
    // What kept the last Render_Page_To_Text from reading its page in full
    // (MuPDF's messages of the run), "" when it read everything.
    const std::string& Last_Text_Fault() const { return Last_Text_Fault_; }
    // Whether the selected document had to be repaired (found so far: at
    // opening, or since, when an object was not where the file said).
    bool Was_Repaired() const;
    // One file per page, "%p" in name replaced by the page number.
    int Render_Document_To_Files(double dpi, int first, int last, int options, const std::string& name);

    // Content streams of the selected page.
    int Content_Stream_Count();
    int Select_Content_Stream(int i);
    std::string Get_Content_Stream();
    // At most the first max_bytes of the selected content stream, decoded.
    std::string Get_Content_Stream_Head(std::size_t max_bytes);

    // Optional content. Group IDs are the groups' object numbers.
    int Optional_Content_Config_Count();
    int Optional_Content_Config_Order_Count(int c);
    int Optional_Content_Config_Order_Item_ID(int c, int i);
    std::string Optional_Content_Config_Order_Item_Label(int c, int i);
    // Every item of configuration c's /Order at once, in the order the
    // functions above number them: asking item by item flattens the order
    // each time, which a page with thousands of layers cannot afford.
    struct TOrder_Item {
        int ID = 0;         // group object number, 0 for a label
        std::string Label;  // the group's /Name or the label's text
    };
    std::vector<TOrder_Item> Optional_Content_Config_Order_Items(int c);
    int Optional_Content_Group_Count();
    int Optional_Content_Group_ID(int i);
    std::string Optional_Content_Group_Name(int id);
    int Set_Optional_Content_Group_Visible(int id, int visible);
    int Optional_Content_Group_Visible(int id);
    // Every group shown or hidden again as the document's own configuration
    // says, forgetting what Set_Optional_Content_Group_Visible changed.
    int Reset_Optional_Content();

    // Fonts of the selected document.
    int Find_Fonts();
    int Font_ID(int i);
    int Select_Font(int id);
    int Selected_Font();
    std::string Font_Name();
    int Font_Type();
    int Font_Is_Embedded();
    int Font_Is_Subsetted();

    struct TLib_Doc;  // one document's MuPDF objects and selections

private:
    TPDF_Comp* Comp_;
    fz_context* Ctx_ = nullptr;
    std::vector<std::unique_ptr<TLib_Doc>> Docs_;
    int Selected_ = 0;
    int Next_ID_ = 1;
    std::string Last_Error_;
    TError Load_Error_;
    std::string Last_Text_Fault_;
    void Fail_Load(TError_Kind kind, const std::string& message);
    // Says once per document that MuPDF had to rebuild its structure, which
    // may happen at opening or later, when an object is not where the file
    // says.
    void Tell_Repair(TLib_Doc& d);
    // Loads page, hands it to run and drops it; false when the page could
    // not be loaded or run said so (Last_Text_Fault then holds why).
    bool On_Page(int page, const std::function<bool(fz_page*, std::string& error)>& run);
    // The canvas script of page, all of it or one spot colour's.
    std::string Page_Script(double dpi, int page, const TSpot_Pick* spot);

    TLib_Doc* Sel() const;
    pdf_obj* Sel_Page_Obj();
    // Media box of the selected page; all zero when there is none.
    fz_rect Sel_Media_Box();
    void Fail(const std::string& what);
    void Message(const std::string& text) { Message(mcMsg, text); }
    void Message(TMsg_Code code, const std::string& text);
    void Progress(bool drawing, int percent);
    static void Warning_Callback(void* user, const char* message);
    static void Error_Callback(void* user, const char* message);

    pdf_obj* Order_Item(int c, int i);
    int Sync_Layers(TLib_Doc& d);
    int Layer_Index(int id);
    std::string Render_Page_Eps(int page);
    std::string Render_Page_Html(double dpi, int page);
    fz_page* Load_Page(int page);
};
