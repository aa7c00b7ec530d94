// SPDX-License-Identifier: AGPL-3.0-or-later
// The MuPDF adapter: pages, page size and boxes, capturing a page as a form
// XObject and drawing it back.
#include "pdf/pdf_lib.h"
#include "pdf/pdf_lib_doc.h"

#include <cstring>

namespace {

// Maps the box numbers 1 to 5 to their dictionary keys. The null for any other number doubles as
// the range check: the public box methods test it before they touch the page.
pdf_obj* Box_Key(int type)
{
    switch (type) {
    case 1: return PDF_NAME(MediaBox);
    case 2: return PDF_NAME(CropBox);
    case 3: return PDF_NAME(BleedBox);
    case 4: return PDF_NAME(TrimBox);
    case 5: return PDF_NAME(ArtBox);
    default: return nullptr;
    }
}

// The page's MediaBox, US Letter when it has none (as viewers do).
fz_rect Media_Box(fz_context* ctx, pdf_obj* page)
{
    // MediaBox may stand on a parent node of the page tree instead of on the page, so the lookup
    // climbs the parents.
    fz_rect r = pdf_to_rect(ctx, pdf_dict_get_inheritable(ctx, page, PDF_NAME(MediaBox)));
    // A box that is missing, or that has no width or no height, counts as empty and is replaced.
    // 612 by 792 points is 8.5 by 11 inches.
    if (fz_is_empty_rect(r))
        r = fz_make_rect(0, 0, 612, 792);
    return r;
}

// A box as the page has it, or the default the PDF rules give: CropBox
// falls back to MediaBox, the other three to CropBox.
fz_rect Page_Box(fz_context* ctx, pdf_obj* page, int type)
{
    if (type == 1)
        return Media_Box(ctx, page);
    // Of the five boxes only MediaBox and CropBox are inheritable in PDF, so types 3 to 5 are
    // looked up on the page itself.
    pdf_obj* obj = type == 2 ? pdf_dict_get_inheritable(ctx, page, PDF_NAME(CropBox))
                             : pdf_dict_get(ctx, page, Box_Key(type));
    if (pdf_is_array(ctx, obj))
        return pdf_to_rect(ctx, obj);
    // The recursion is one level deep. A TrimBox (4) that is absent asks for type 2, and an absent
    // CropBox then ends in Media_Box.
    return type == 2 ? Media_Box(ctx, page) : Page_Box(ctx, page, 2);
}

// Adds text at the end of the page's content, whatever form /Contents has.
void Append_Content(fz_context* ctx, pdf_document* doc, pdf_obj* page, const char* text)
{
    // Allocated before the try block: if this throws, nothing is held yet that would need
    // dropping.
    fz_buffer* buf = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(text), strlen(text));
    pdf_obj* stream = nullptr;
    pdf_obj* array = nullptr;
    fz_var(stream);
    fz_var(array);
    fz_try(ctx)
    {
        pdf_obj* contents = pdf_dict_get(ctx, page, PDF_NAME(Contents));
        // With no dictionary given, a new stream object is made in the document and a reference to
        // it returned, which is dropped below.
        stream = pdf_add_stream(ctx, doc, buf, nullptr, 0);
        if (pdf_is_array(ctx, contents))
            pdf_array_push(ctx, contents, stream);
        else if (pdf_is_stream(ctx, contents)) {
            // A single stream cannot be extended in place, so /Contents becomes an array of the
            // old stream followed by the new one. The order matters, since later content paints
            // over earlier content.
            array = pdf_new_array(ctx, doc, 2);
            pdf_array_push(ctx, array, contents);
            pdf_array_push(ctx, array, stream);
            pdf_dict_put(ctx, page, PDF_NAME(Contents), array);
        } else
            pdf_dict_put(ctx, page, PDF_NAME(Contents), stream);
    }
    // Runs on success and on failure. The page holds its own references by now, so only the local
    // ones are given up; those never set are still null, which the drop functions accept.
    fz_always(ctx)
    {
        pdf_drop_obj(ctx, array);
        pdf_drop_obj(ctx, stream);
        fz_drop_buffer(ctx, buf);
    }
    // Errors go on to the caller, which must therefore call this inside its own fz_try.
    fz_catch(ctx) fz_rethrow(ctx);
}

// Appends the decoded part i of a page's content and a line break; a part
// that cannot be decoded is left out with a warning.
void Append_Part(fz_context* ctx, fz_buffer* all, pdf_obj* s, int i)
{
    fz_buffer* part = nullptr;
    // MuPDF errors unwind with longjmp, so a local that is changed in the try block and read after
    // it needs fz_var to keep its value.
    fz_var(part);
    fz_try(ctx)
    {
        part = pdf_load_stream(ctx, s);
        fz_append_buffer(ctx, all, part);
        fz_append_byte(ctx, all, '\n');
    }
    fz_always(ctx) fz_drop_buffer(ctx, part);
    // The error stops here on purpose, so one damaged stream does not cost the page its other
    // parts. The message counts parts from 1.
    fz_catch(ctx) fz_warn(ctx, "content stream %d left out: %s", i + 1, fz_caught_message(ctx));
}

// The decoded content of all the page's content streams, each ended by a
// line break so that operators of one part never run into the next.
fz_buffer* Page_Content(fz_context* ctx, pdf_obj* page)
{
    fz_buffer* all = fz_new_buffer(ctx, 1024);
    fz_try(ctx)
    {
        pdf_obj* contents = pdf_dict_get(ctx, page, PDF_NAME(Contents));
        // Anything that is not an array is treated as one part. If /Contents is missing, the
        // stream test in the loop skips it and the result is an empty buffer.
        const int n = pdf_is_array(ctx, contents) ? pdf_array_len(ctx, contents) : 1;
        for (int i = 0; i < n; ++i) {
            pdf_obj* s = pdf_is_array(ctx, contents) ? pdf_array_get(ctx, contents, i) : contents;
            if (pdf_is_stream(ctx, s))
                Append_Part(ctx, all, s, i);
        }
    }
    // There is no fz_always here because on success the buffer passes to the caller, who has to
    // drop it.
    fz_catch(ctx)
    {
        fz_drop_buffer(ctx, all);
        fz_rethrow(ctx);
    }
    return all;
}

}  // namespace

// Appends an empty, unrotated page of the given size. Errors are rethrown, so the caller needs an
// fz_try around it.
void Add_Blank_Page(fz_context* ctx, pdf_document* doc, fz_rect box)
{
    pdf_obj* res = nullptr;
    fz_buffer* contents = nullptr;
    pdf_obj* page = nullptr;
    fz_var(res);
    fz_var(contents);
    fz_var(page);
    fz_try(ctx)
    {
        res = pdf_new_dict(ctx, doc, 1);
        contents = fz_new_buffer(ctx, 1);
        // This only creates the page object; it becomes part of the document with the insertion
        // below, where -1 means after the last page.
        page = pdf_add_page(ctx, doc, box, 0, res, contents);
        pdf_insert_page(ctx, doc, -1, page);
    }
    fz_always(ctx)
    {
        pdf_drop_obj(ctx, page);
        pdf_drop_obj(ctx, res);
        fz_drop_buffer(ctx, contents);
    }
    fz_catch(ctx) fz_rethrow(ctx);
}

// Gives the selected page's dictionary as a borrowed reference: callers do not drop it, and one
// that needs it beyond a change to the page tree must keep it, as Move_Page does. Null means no
// document, no selected page or a failed lookup, and only the last is reported through Fail.
pdf_obj* TPDF_Lib::Sel_Page_Obj()
{
    TLib_Doc* d = Sel();
    if (!d || d->Page < 1)
        return nullptr;
    pdf_obj* page = nullptr;
    // Page numbers count from 1 here and from 0 in MuPDF.
    fz_try(Ctx_) page = pdf_lookup_page_obj(Ctx_, d->Doc, d->Page - 1);
    fz_catch(Ctx_)
    {
        Fail(Lib_Error("cannot find the page", Ctx_));
        return nullptr;
    }
    return page;
}

int TPDF_Lib::Page_Count()
{
    TLib_Doc* d = Sel();
    if (!d)
        return 0;
    int n = 0;
    fz_try(Ctx_) n = pdf_count_pages(Ctx_, d->Doc);
    fz_catch(Ctx_)
    {
        Fail(Lib_Error("cannot count the pages", Ctx_));
        return 0;
    }
    return n;
}

int TPDF_Lib::Select_Page(int n)
{
    TLib_Doc* d = Sel();
    if (!d || n < 1 || n > Page_Count())
        return 0;
    d->Page = n;
    // The stream number belongs to a page, so a newly selected page starts again at its first
    // stream. A rejected page number leaves both selections as they were.
    d->Stream = 1;
    return 1;
}

int TPDF_Lib::Selected_Page()
{
    TLib_Doc* d = Sel();
    return d ? d->Page : 0;
}

int TPDF_Lib::New_Page()
{
    TLib_Doc* d = Sel();
    if (!d)
        return 0;
    // The new page takes the selected page's size, A4 without one.
    fz_rect box = fz_make_rect(0, 0, 595.2756f, 841.8898f);
    // If the selected page's size cannot be read, the A4 size set above stays and the page is
    // still added.
    if (pdf_obj* sel = Sel_Page_Obj()) {
        fz_try(Ctx_) box = Media_Box(Ctx_, sel);
        fz_catch(Ctx_) {}
    }
    int count = 0;
    fz_var(count);
    fz_try(Ctx_)
    {
        Add_Blank_Page(Ctx_, d->Doc, box);
        count = pdf_count_pages(Ctx_, d->Doc);
    }
    fz_catch(Ctx_)
    {
        Fail(Lib_Error("cannot add a page", Ctx_));
        return 0;
    }
    // The page was added at the end, so the new count is also its number, and it becomes the
    // selected page.
    d->Page = count;
    d->Stream = 1;
    return count;
}

int TPDF_Lib::Move_Page(int n)
{
    TLib_Doc* d = Sel();
    int count = Page_Count();
    if (!d || d->Page < 1 || n < 1 || n > count)
        return 0;
    if (n == d->Page)
        return 1;
    pdf_obj* page = nullptr;
    fz_var(page);
    fz_try(Ctx_)
    {
        // Kept because the deletion that follows removes the page tree's hold on the page before
        // it is inserted again.
        page = pdf_keep_obj(Ctx_, pdf_lookup_page_obj(Ctx_, d->Doc, d->Page - 1));
        pdf_delete_page(Ctx_, d->Doc, d->Page - 1);
        // The index applies to the list without the page. Moving page 2 of 5 to 4 leaves 1, 3, 4,
        // 5, and inserting at index 3 gives 1, 3, 4, 2, 5.
        pdf_insert_page(Ctx_, d->Doc, n - 1, page);
    }
    fz_always(Ctx_) pdf_drop_obj(Ctx_, page);
    fz_catch(Ctx_)
    {
        Fail(Lib_Error("cannot move the page", Ctx_));
        return 0;
    }
    d->Page = n;
    return 1;
}

// Width of the MediaBox as stored, with neither /Rotate nor the CropBox applied; Page_View gives
// the size as shown. It is 0 when no page can be read.
double TPDF_Lib::Page_Width()
{
    const fz_rect r = Sel_Media_Box();
    return r.x1 - r.x0;
}

double TPDF_Lib::Page_Height()
{
    const fz_rect r = Sel_Media_Box();
    return r.y1 - r.y0;
}

fz_rect TPDF_Lib::Sel_Media_Box()
{
    pdf_obj* page = Sel_Page_Obj();
    fz_rect r{0, 0, 0, 0};
    if (!page)
        return r;
    fz_try(Ctx_) r = Media_Box(Ctx_, page);
    fz_catch(Ctx_) return fz_rect{0, 0, 0, 0};
    return r;
}

int TPDF_Lib::Set_Page_Dimensions(double w, double h)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(w > 0) || !(h > 0))
        return 0;
    pdf_obj* page = Sel_Page_Obj();
    if (!page)
        return 0;
    // The new box starts at (0, 0) whatever origin the old one had. The page's other boxes are not
    // adjusted.
    fz_try(Ctx_) pdf_dict_put_rect(Ctx_, page, PDF_NAME(MediaBox), fz_make_rect(0, 0, float(w), float(h)));
    fz_catch(Ctx_)
    {
        Fail(Lib_Error("cannot set the page size", Ctx_));
        return 0;
    }
    return 1;
}

int TPDF_Lib::Page_Rotation()
{
    pdf_obj* page = Sel_Page_Obj();
    if (!page)
        return 0;
    int rotate = 0;
    fz_try(Ctx_) rotate = pdf_to_int(Ctx_, pdf_dict_get_inheritable(Ctx_, page, PDF_NAME(Rotate)));
    fz_catch(Ctx_) return 0;
    // The remainder keeps the sign in C++, so 360 is added before the second one: -90 becomes 270,
    // and 450 becomes 90. A result that is no quarter turn is reported as 0.
    rotate = ((rotate % 360) + 360) % 360;
    return rotate % 90 == 0 ? rotate : 0;
}

// Gives the page's size as displayed and the matrix from page space to that view. The outputs are
// written only on success.
bool TPDF_Lib::Page_View(double& width, double& height, fz_matrix& to_view)
{
    pdf_obj* page = Sel_Page_Obj();
    if (!page)
        return false;
    fz_rect box = fz_empty_rect;
    fz_matrix ctm = fz_identity;
    fz_try(Ctx_) pdf_page_obj_transform(Ctx_, page, &box, &ctm);
    fz_catch(Ctx_) return false;
    // Transforming the box brings the rotation into the size: 612 by 792 with /Rotate 90 is seen
    // as 792 by 612.
    const fz_rect seen = fz_transform_rect(box, ctm);
    width = seen.x1 - seen.x0;
    height = seen.y1 - seen.y0;
    to_view = ctm;
    return true;
}

int TPDF_Lib::Has_Page_Box(int type)
{
    pdf_obj* page = Sel_Page_Obj();
    if (!page || !Box_Key(type))
        return 0;
    int has = 0;
    fz_try(Ctx_)
    {
        pdf_obj* obj = type <= 2 ? pdf_dict_get_inheritable(Ctx_, page, Box_Key(type))
                                 : pdf_dict_get(Ctx_, page, Box_Key(type));
        // A page always has a MediaBox, if only the default one.
        has = type == 1 || pdf_is_array(Ctx_, obj);
    }
    fz_catch(Ctx_) return 0;
    return has;
}

double TPDF_Lib::Get_Page_Box(int type, int dim)
{
    pdf_obj* page = Sel_Page_Obj();
    if (!page || !Box_Key(type) || dim < 0 || dim > 3)
        return 0;
    fz_rect r = fz_empty_rect;
    fz_try(Ctx_) r = Page_Box(Ctx_, page, type);
    fz_catch(Ctx_) return 0;
    // The values are left, top, width and height, with y pointing up, so the top is y1. A box [10
    // 20 110 220] gives 10, 220, 100 and 200.
    switch (dim) {
    case 0: return r.x0;
    case 1: return r.y1;
    case 2: return r.x1 - r.x0;
    default: return r.y1 - r.y0;
    }
}

int TPDF_Lib::Set_Page_Box(int type, double left, double top, double width, double height)
{
    pdf_obj* page = Sel_Page_Obj();
    if (!page || !Box_Key(type))
        return 0;
    // The reverse of Get_Page_Box: left 10, top 220, width 100 and height 200 are stored as [10 20
    // 110 220].
    fz_rect r = fz_make_rect(float(left), float(top - height), float(left + width), float(top));
    fz_try(Ctx_) pdf_dict_put_rect(Ctx_, page, Box_Key(type), r);
    fz_catch(Ctx_)
    {
        Fail(Lib_Error("cannot set a page box", Ctx_));
        return 0;
    }
    return 1;
}

int TPDF_Lib::Clear_Page_Box(int type)
{
    pdf_obj* page = Sel_Page_Obj();
    // MediaBox (1) is refused, as a page needs one. Only the page's own entry is deleted, so a
    // CropBox on a parent node applies again afterwards.
    if (!page || type < 2 || type > 5)
        return 0;
    fz_try(Ctx_) pdf_dict_del(Ctx_, page, Box_Key(type));
    fz_catch(Ctx_) return 0;
    return 1;
}

// Turns page n into a form XObject, removes the page from the document and returns the capture's
// number, counted from 1, for the Draw_Captured_Page methods.
int TPDF_Lib::Capture_Page(int n)
{
    TLib_Doc* d = Sel();
    if (!d)
        return 0;
    int count = Page_Count();
    if (count < 2 || n < 1 || n > count) {
        Fail(count < 2 ? "Error : the only page of a document cannot be captured" : "Error : no such page");
        return 0;
    }
    pdf_obj* form = nullptr;
    fz_buffer* content = nullptr;
    int rotate = 0;
    fz_var(form);
    fz_var(content);
    fz_try(Ctx_)
    {
        pdf_obj* page = pdf_lookup_page_obj(Ctx_, d->Doc, n - 1);
        fz_rect box = Media_Box(Ctx_, page);
        rotate = pdf_to_int(Ctx_, pdf_dict_get_inheritable(Ctx_, page, PDF_NAME(Rotate)));
        content = Page_Content(Ctx_, page);
        pdf_obj* res = pdf_dict_get_inheritable(Ctx_, page, PDF_NAME(Resources));
        // Resources are shared, not copied: the layers the content names
        // through /Properties stay the same groups.
        form = pdf_new_xobject(Ctx_, d->Doc, box, fz_identity, res, content);
        // The page's transparency group goes along, since it affects how the content blends.
        if (pdf_obj* group = pdf_dict_get(Ctx_, page, PDF_NAME(Group)))
            pdf_dict_put(Ctx_, form, PDF_NAME(Group), group);
        // Deleted last, so that an error while the form is being built leaves the page in the
        // document.
        pdf_delete_page(Ctx_, d->Doc, n - 1);
    }
    fz_always(Ctx_) fz_drop_buffer(Ctx_, content);
    fz_catch(Ctx_)
    {
        // Dropped only on failure; on success the reference passes to Captures.
        pdf_drop_obj(Ctx_, form);
        Fail(Lib_Error("cannot capture the page", Ctx_));
        return 0;
    }
    // Keeps the selection on the same page where possible. With 5 pages and page 4 selected,
    // capturing 2 makes it 3. Capturing the selected page selects the one after it, or the new
    // last page if it was the last.
    if (d->Page > n || d->Page > count - 1)
        --d->Page;
    d->Stream = 1;
    rotate = ((rotate % 360) + 360) % 360;
    d->Captures.push_back({form, rotate % 90 == 0 ? rotate : 0});
    return static_cast<int>(d->Captures.size());
}

namespace {

// Draws form on page through m: the form becomes an XObject resource of the
// page under a free name and is painted by appended content.
void Draw_Form(fz_context* ctx, pdf_document* doc, pdf_obj* page, pdf_obj* form, fz_matrix m, int rotate)
{
    pdf_obj* res = pdf_dict_get(ctx, page, PDF_NAME(Resources));
    if (!pdf_is_dict(ctx, res))
        res = pdf_dict_put_dict(ctx, page, PDF_NAME(Resources), 2);
    pdf_obj* xobjs = pdf_dict_get(ctx, res, PDF_NAME(XObject));
    if (!pdf_is_dict(ctx, xobjs))
        xobjs = pdf_dict_put_dict(ctx, res, PDF_NAME(XObject), 2);
    char name[32];
    // Takes the first unused name, so with Cap1 and Cap2 present the form becomes Cap3 and earlier
    // drawings keep theirs.
    for (int i = 1;; ++i) {
        fz_snprintf(name, sizeof name, "Cap%d", i);
        if (!pdf_dict_gets(ctx, xobjs, name))
            break;
    }
    pdf_dict_puts(ctx, xobjs, name, form);
    char text[256];
    // The q and Q pair confines the matrix to this form, so content appended later starts without
    // it.
    fz_snprintf(text, sizeof text, "q %g %g %g %g %g %g cm /%s Do Q\n", m.a, m.b, m.c, m.d, m.e, m.f, name);
    Append_Content(ctx, doc, page, text);
    // The matrix carries the way the captured page was shown (its /Rotate
    // and crop box), so the new page is shown unturned, whatever a parent
    // of it says.
    (void)rotate;
    pdf_dict_put_int(ctx, page, PDF_NAME(Rotate), 0);
}

}  // namespace

int TPDF_Lib::Draw_Captured_Page_Turned(int id, double left, double bottom, double width, double height,
                                        double angle)
{
    TLib_Doc* d = Sel();
    pdf_obj* page = Sel_Page_Obj();
    if (!d || !page || id < 1 || id > static_cast<int>(d->Captures.size()))
        return 0;
    const TLib_Doc::TCapture& cap = d->Captures[id - 1];
    fz_try(Ctx_)
    {
        fz_rect bbox = pdf_dict_get_rect(Ctx_, cap.Form, PDF_NAME(BBox));
        // A side of zero length cannot be divided by, so that direction keeps a scale of 1.
        float bw = bbox.x1 - bbox.x0, bh = bbox.y1 - bbox.y0;
        // Scaled to the size asked, turned counter-clockwise about the
        // origin, which lands on (left, bottom).
        fz_matrix m = fz_scale(bw > 0 ? float(width) / bw : 1, bh > 0 ? float(height) / bh : 1);
        // fz_concat applies its first argument first, so the order is scale, turn, move. For a 612
        // by 792 form drawn at 306 by 396, angle 90, at (100, 200), the corner (612, 0) goes to
        // (306, 0), (0, 306) and then (100, 506).
        m = fz_concat(m, fz_rotate(float(angle)));
        m = fz_concat(m, fz_translate(float(left), float(bottom)));
        Draw_Form(Ctx_, d->Doc, page, cap.Form, m, cap.Rotate);
    }
    fz_catch(Ctx_)
    {
        Fail(Lib_Error("cannot draw the captured page", Ctx_));
        return 0;
    }
    return 1;
}

int TPDF_Lib::Draw_Captured_Page_Matrix(int id, double m11, double m12, double m21, double m22, double mdx,
                                        double mdy)
{
    TLib_Doc* d = Sel();
    pdf_obj* page = Sel_Page_Obj();
    if (!d || !page || id < 1 || id > static_cast<int>(d->Captures.size()))
        return 0;
    const TLib_Doc::TCapture& cap = d->Captures[id - 1];
    // The six values are used as they are, in the order of the PDF cm operator. Nothing is scaled
    // to the form's size, so 1, 0, 0, 1, 0, 0 draws it at its original size and place.
    fz_matrix m = fz_make_matrix(float(m11), float(m12), float(m21), float(m22), float(mdx), float(mdy));
    fz_try(Ctx_) Draw_Form(Ctx_, d->Doc, page, cap.Form, m, cap.Rotate);
    fz_catch(Ctx_)
    {
        Fail(Lib_Error("cannot draw the captured page", Ctx_));
        return 0;
    }
    return 1;
}
