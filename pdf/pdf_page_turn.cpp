// SPDX-License-Identifier: AGPL-3.0-or-later
// Turning and mirroring a page: its content is captured as a drawing, drawn
// turned or mirrored onto a new page, and the new page takes the old one's
// place with its boxes carried over.
#include "pdf/pdf_doc.h"
#include "pdf/pdf_lib.h"
#include "pdf/pdf_page.h"

namespace {

// A box turned with the page (w, h: the old page size).
TPage_Box Turned_Box(const TPage_Box& b, int angle, float w, float h)
{
    TPage_Box t = b;
    switch (angle) {
    case 90:
        t = {b.Present, b.Top - b.Height, w - b.Left, b.Height, b.Width};
        break;
    case 180:
        t = {b.Present, w - (b.Left + b.Width), h - (b.Top - b.Height), b.Width, b.Height};
        break;
    case 270:
        t = {b.Present, h - b.Top, b.Left + b.Width, b.Height, b.Width};
        break;
    }
    return t;
}

}  // namespace

int TPDF_Page::Replace_Page(const TPage_Info& info, TfPt new_size)
{
    TPDF_Lib* lib = Doc_->Lib();
    int b = Page_No();
    int cap = 0;
    // The library will not capture the only page of a document, so a
    // one-page document gets its new page first.
    if (Doc_->PageCount() == 1) {
        if (!Doc_->New_Page(info))
            return 0;
        Set_Size(new_size);
        cap = lib->Capture_Page(b);
    } else {
        cap = lib->Capture_Page(b);
        if (cap != 0) {
            if (!Doc_->New_Page(info))
                return 0;
            Set_Size(new_size);
        }
    }
    if (cap == 0)
        Doc_->Debug("Error : the page could not be captured");
    return cap;
}

void TPDF_Page::Finish_Replace(int b)
{
    Doc_->Move_Page(b);
    Doc_->Select_Page(b);
}

bool TPDF_Page::Rotate(int angle)
{
    if (angle == 0)
        return true;
    if ((angle != 90 && angle != 180 && angle != 270) || !Selected())
        return false;
    int b = Page_No();
    TPage_Info info = Get_Page_Info();
    float w = info.Size.X, h = info.Size.Y;
    int cap = Replace_Page(info, angle == 180 ? TfPt{w, h} : TfPt{h, w});
    if (cap == 0)
        return false;
    // The origin lands where the content, turned counter-clockwise by
    // 360 - angle about it, fills the new page: clockwise by angle as seen.
    double x0 = h, y0 = 0, a = 90;
    if (angle == 90) {
        x0 = 0;
        y0 = w;
        a = 270;
    } else if (angle == 180) {
        x0 = w;
        y0 = h;
        a = 180;
    }
    Doc_->Lib()->Draw_Captured_Page_Turned(cap, x0, y0, w, h, a);
    for (int type = pbMediaBox; type <= pbArtBox; ++type)
        Set_Box(type, Turned_Box(*info.Box(type), angle, w, h));
    Finish_Replace(b);
    return true;
}

bool TPDF_Page::Flip(int mode)
{
    if (mode == 0)
        return true;
    if (mode < 1 || mode > 3 || !Selected())
        return false;
    // A page shown turned by a quarter (/Rotate 90 or 270) has its x and y
    // swapped on screen: mirroring as seen is the other axis of the page.
    int seen_turn = Doc_->Lib()->Page_Rotation();
    if ((seen_turn == 90 || seen_turn == 270) && mode != 3)
        mode = 3 - mode;
    int b = Page_No();
    TPage_Info info = Get_Page_Info();
    float w = info.Size.X, h = info.Size.Y;
    int cap = Replace_Page(info, info.Size);
    if (cap == 0)
        return false;
    double sx = mode == 2 ? 1 : -1, sy = mode == 1 ? 1 : -1;
    Doc_->Lib()->Draw_Captured_Page_Matrix(cap, sx, 0, 0, sy, sx < 0 ? w : 0, sy < 0 ? h : 0);
    for (int type = pbMediaBox; type <= pbArtBox; ++type)
        Set_Box(type, *info.Box(type));
    Finish_Replace(b);
    return true;
}
