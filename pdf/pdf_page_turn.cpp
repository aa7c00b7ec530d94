// SPDX-License-Identifier: AGPL-3.0-or-later
// Turning and mirroring a page: its content is captured as a drawing, drawn
// turned or mirrored onto a new page, and the new page takes the old one's
// place with its boxes carried over.
#include "pdf/pdf_doc.h"
#include "pdf/pdf_lib.h"
#include "pdf/pdf_page.h"

namespace {

// A turn clockwise by angle as seen, from the view frame w x h (y downward)
// onto the turned view frame. MuPDF maps x' = a x + c y + e, y' = b x + d y + f.
std::array<float, 6> Seen_Turn(int angle, float w, float h)
{
    switch (angle) {
    case 90: return {0, 1, -1, 0, h, 0};
    case 180: return {-1, 0, 0, -1, w, h};
    default: return {0, -1, 1, 0, 0, w};
    }
}

// A mirror as seen: horizontal (1), vertical (2) or both (3).
std::array<float, 6> Seen_Mirror(int mode, float w, float h)
{
    const float sx = mode == 2 ? 1 : -1, sy = mode == 1 ? 1 : -1;
    return {sx, 0, 0, sy, sx < 0 ? w : 0, sy < 0 ? h : 0};
}

fz_rect Box_Rect(const TPage_Box& b)
{
    return fz_make_rect(b.Left, b.Top - b.Height, b.Left + b.Width, b.Top);
}

TPage_Box Rect_Box(bool present, fz_rect r)
{
    return {present, r.x0, r.y1, r.x1 - r.x0, r.y1 - r.y0};
}

// From the old page's user space to the new page's: into the view frame as
// shown (crop box, /Rotate), the seen change there, back to y upward, and
// shifted so that the new MediaBox starts at the origin.
fz_matrix New_Page_Matrix(const fz_matrix& to_view, const fz_matrix& seen, const TPage_Box& media)
{
    fz_matrix m = fz_concat(fz_concat(to_view, seen), fz_scale(1, -1));
    const fz_rect r = fz_transform_rect(Box_Rect(media), m);
    return fz_concat(m, fz_translate(-r.x0, -r.y0));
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
    const TfPt seen = Get_Size();
    return Redraw_Seen(Seen_Turn(angle, seen.X, seen.Y));
}

bool TPDF_Page::Flip(int mode)
{
    if (mode == 0)
        return true;
    if (mode < 1 || mode > 3 || !Selected())
        return false;
    const TfPt seen = Get_Size();
    return Redraw_Seen(Seen_Mirror(mode, seen.X, seen.Y));
}

// Works on the page as a viewer shows it, so a page with /Rotate, a crop
// box or a MediaBox away from the origin turns and mirrors as seen. The new
// page carries the change in its content and boxes and has no /Rotate.
bool TPDF_Page::Redraw_Seen(const std::array<float, 6>& s)
{
    const fz_matrix seen = fz_make_matrix(s[0], s[1], s[2], s[3], s[4], s[5]);
    double w = 0, h = 0;
    fz_matrix to_view;
    if (!Doc_->Lib()->Page_View(w, h, to_view))
        return false;
    const int b = Page_No();
    const TPage_Info info = Get_Page_Info();
    const fz_matrix m = New_Page_Matrix(to_view, seen, info.MediaBox);
    const fz_rect media = fz_transform_rect(Box_Rect(info.MediaBox), m);
    const int cap = Replace_Page(info, {media.x1 - media.x0, media.y1 - media.y0});
    if (cap == 0)
        return false;
    Doc_->Lib()->Draw_Captured_Page_Matrix(cap, m.a, m.b, m.c, m.d, m.e, m.f);
    for (int type = pbMediaBox; type <= pbArtBox; ++type) {
        const TPage_Box& old_box = *info.Box(type);
        Set_Box(type, Rect_Box(old_box.Present, fz_transform_rect(Box_Rect(old_box), m)));
    }
    Finish_Replace(b);
    return true;
}
