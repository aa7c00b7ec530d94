// SPDX-License-Identifier: AGPL-3.0-or-later
//
// fz_try bodies hold only C calls and plain values: a MuPDF error jumps out
// with longjmp, which would skip C++ destructors.
#include "pdf/art_under_layers.h"

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <cstdio>
#include <memory>

namespace {

void Quiet(void*, const char*) {}

struct TCtx_Drop {
    void operator()(fz_context* ctx) const { fz_drop_context(ctx); }
};

// The source page's content streams as one, with a line break between
// them: a page may split an operator's operands across streams.
fz_buffer* Page_Contents(fz_context* ctx, pdf_obj* page_obj)
{
    pdf_obj* contents = pdf_dict_get(ctx, page_obj, PDF_NAME(Contents));
    fz_buffer* all = fz_new_buffer(ctx, 1024);
    fz_try(ctx)
    {
        const int n = pdf_is_array(ctx, contents) ? pdf_array_len(ctx, contents) : 1;
        for (int i = 0; i < n; ++i) {
            pdf_obj* s = pdf_is_array(ctx, contents) ? pdf_array_get(ctx, contents, i) : contents;
            if (!pdf_is_stream(ctx, s))
                continue;
            fz_buffer* part = pdf_load_stream(ctx, s);
            fz_append_buffer(ctx, all, part);
            fz_drop_buffer(ctx, part);
            fz_append_byte(ctx, all, '\n');
        }
    }
    fz_catch(ctx)
    {
        fz_drop_buffer(ctx, all);
        fz_rethrow(ctx);
    }
    return all;
}

// Adds the art's group to the catalog's list, first in the order, on.
void Add_Group(fz_context* ctx, pdf_document* doc, pdf_obj* group)
{
    pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
    pdf_obj* props = pdf_dict_get(ctx, root, PDF_NAME(OCProperties));
    if (!props) {
        props = pdf_dict_put_dict(ctx, root, PDF_NAME(OCProperties), 2);
        pdf_dict_put_array(ctx, props, PDF_NAME(OCGs), 1);
        pdf_obj* d = pdf_dict_put_dict(ctx, props, PDF_NAME(D), 3);
        pdf_dict_put_array(ctx, d, PDF_NAME(Order), 1);
        pdf_dict_put_array(ctx, d, PDF_NAME(ON), 1);
    }
    pdf_array_insert(ctx, pdf_dict_get(ctx, props, PDF_NAME(OCGs)), group, 0);
    pdf_obj* d = pdf_dict_get(ctx, props, PDF_NAME(D));
    pdf_array_insert(ctx, pdf_dict_get(ctx, d, PDF_NAME(Order)), group, 0);
    pdf_array_insert(ctx, pdf_dict_get(ctx, d, PDF_NAME(ON)), group, 0);
}

// Everything on ctx; fz_throws on failure.
void Merge(fz_context* ctx, pdf_document* src, int page_no, pdf_document* dst, float page_h)
{
    pdf_page* page = pdf_load_page(ctx, src, page_no - 1);
    fz_buffer* contents = nullptr;
    pdf_graft_map* map = nullptr;
    fz_buffer* head = nullptr;
    fz_var(contents);
    fz_var(map);
    fz_var(head);
    fz_try(ctx)
    {
        // User space to the frame the conversion read (y down from the
        // crop box's top-left), then to the layered page's (y up).
        fz_rect media;
        fz_matrix ctm;
        pdf_page_transform(ctx, page, &media, &ctm);
        const fz_matrix to_layers = fz_concat(ctm, fz_make_matrix(1, 0, 0, -1, 0, page_h));
        contents = Page_Contents(ctx, page->obj);
        map = pdf_new_graft_map(ctx, dst);
        pdf_obj* res = pdf_dict_get_inheritable(ctx, page->obj, PDF_NAME(Resources));
        pdf_obj* dst_res = res ? pdf_graft_mapped_object(ctx, map, res) : pdf_new_dict(ctx, dst, 0);
        pdf_obj* form = pdf_new_xobject(ctx, dst, media, to_layers, dst_res, contents);
        pdf_drop_obj(ctx, dst_res);

        pdf_obj* group = pdf_add_new_dict(ctx, dst, 2);
        pdf_dict_put(ctx, group, PDF_NAME(Type), PDF_NAME(OCG));
        pdf_dict_put_text_string(ctx, group, PDF_NAME(Name), Art_Layer_Name);
        Add_Group(ctx, dst, group);

        pdf_obj* dst_page = pdf_lookup_page_obj(ctx, dst, 0);
        pdf_obj* page_res = pdf_dict_get(ctx, dst_page, PDF_NAME(Resources));
        if (!page_res)
            page_res = pdf_dict_put_dict(ctx, dst_page, PDF_NAME(Resources), 2);
        pdf_obj* xobjs = pdf_dict_get(ctx, page_res, PDF_NAME(XObject));
        if (!xobjs)
            xobjs = pdf_dict_put_dict(ctx, page_res, PDF_NAME(XObject), 1);
        pdf_dict_puts(ctx, xobjs, "ArtPage", form);
        pdf_obj* ocs = pdf_dict_get(ctx, page_res, PDF_NAME(Properties));
        if (!ocs)
            ocs = pdf_dict_put_dict(ctx, page_res, PDF_NAME(Properties), 1);
        pdf_dict_puts(ctx, ocs, "ocArt", group);
        pdf_drop_obj(ctx, form);
        pdf_drop_obj(ctx, group);

        // Drawn first, so that the marks and cut lines lie over it.
        head = fz_new_buffer(ctx, 64);
        fz_append_string(ctx, head, "/OC /ocArt BDC\nq /ArtPage Do Q\nEMC\n");
        pdf_obj* stream = pdf_add_stream(ctx, dst, head, nullptr, 0);
        pdf_obj* list = pdf_dict_get(ctx, dst_page, PDF_NAME(Contents));
        if (pdf_is_array(ctx, list)) {
            pdf_array_insert(ctx, list, stream, 0);
        } else {
            pdf_obj* arr = pdf_dict_put_array(ctx, dst_page, PDF_NAME(Contents), 2);
            pdf_array_push(ctx, arr, stream);
            if (list)
                pdf_array_push(ctx, arr, list);
        }
        pdf_drop_obj(ctx, stream);
    }
    fz_always(ctx)
    {
        fz_drop_buffer(ctx, head);
        pdf_drop_graft_map(ctx, map);
        fz_drop_buffer(ctx, contents);
        fz_drop_page(ctx, &page->super);
    }
    fz_catch(ctx) fz_rethrow(ctx);
}

pdf_document* Open_Pdf(fz_context* ctx, const unsigned char* data, std::size_t size)
{
    fz_stream* stream = fz_open_memory(ctx, data, size);
    pdf_document* doc = nullptr;
    fz_var(doc);
    fz_try(ctx) doc = pdf_open_document_with_stream(ctx, stream);
    fz_always(ctx) fz_drop_stream(ctx, stream);
    fz_catch(ctx) fz_rethrow(ctx);
    return doc;
}

struct TMerge_Job {
    const std::vector<unsigned char>* Source;
    int Page;
    const std::string* Layers;
    float Page_H;
};

// The merged file's bytes, or null when it could not be made.
fz_buffer* Merged(fz_context* ctx, const TMerge_Job* job)
{
    pdf_document* src = nullptr;
    pdf_document* dst = nullptr;
    fz_buffer* out = nullptr;
    fz_output* sink = nullptr;
    fz_var(src);
    fz_var(dst);
    fz_var(out);
    fz_var(sink);
    fz_try(ctx)
    {
        src = Open_Pdf(ctx, job->Source->data(), job->Source->size());
        dst = Open_Pdf(ctx, reinterpret_cast<const unsigned char*>(job->Layers->data()), job->Layers->size());
        if (job->Page < 1 || job->Page > pdf_count_pages(ctx, src))
            fz_throw(ctx, FZ_ERROR_GENERIC, "no such page");
        Merge(ctx, src, job->Page, dst, job->Page_H);
        out = fz_new_buffer(ctx, job->Layers->size() + job->Source->size());
        sink = fz_new_output_with_buffer(ctx, out);
        pdf_write_options opts = pdf_default_write_options;
        opts.do_garbage = 1;
        pdf_write_document(ctx, dst, sink, &opts);
        fz_close_output(ctx, sink);
    }
    fz_always(ctx)
    {
        fz_drop_output(ctx, sink);
        pdf_drop_document(ctx, dst);
        pdf_drop_document(ctx, src);
    }
    fz_catch(ctx)
    {
        fz_drop_buffer(ctx, out);
        return nullptr;
    }
    return out;
}

// The layered writer's MediaBox is [0 0 w h]: its height is the fourth
// number.
float Layers_Height(const std::string& layers)
{
    const auto at = layers.find("/MediaBox [0 0 ");
    float w = 0, h = 0;
    if (at != std::string::npos && std::sscanf(layers.c_str() + at, "/MediaBox [0 0 %f %f", &w, &h) == 2)
        return h;
    return 0;
}

}  // namespace

TError Put_Art_Under_Layers(const std::vector<unsigned char>& source, int page, std::string& layers)
{
    std::unique_ptr<fz_context, TCtx_Drop> owned(fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT));
    fz_context* ctx = owned.get();
    if (!ctx)
        return {TError_Kind::Unreadable, "the art could not be added to the PDF (out of memory)", {}};
    fz_set_warning_callback(ctx, Quiet, nullptr);
    fz_set_error_callback(ctx, Quiet, nullptr);
    const TMerge_Job job{&source, page, &layers, Layers_Height(layers)};
    fz_buffer* out = Merged(ctx, &job);
    if (!out)
        return {TError_Kind::Unreadable, "the art could not be added to the PDF (the source page could not be read)",
                {}};
    unsigned char* data = nullptr;
    const std::size_t n = fz_buffer_storage(ctx, out, &data);
    layers.assign(reinterpret_cast<const char*>(data), n);
    fz_drop_buffer(ctx, out);
    return {};
}
