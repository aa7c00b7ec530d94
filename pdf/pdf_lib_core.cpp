// SPDX-License-Identifier: AGPL-3.0-or-later
// The MuPDF adapter: context, documents, loading, saving and information.
//
// fz_try bodies hold only C calls and plain values: a MuPDF error jumps out
// with longjmp, which would skip C++ destructors.
#include "pdf/pdf_lib.h"

#include "core/text_format.h"
#include "pdf/pdf_date.h"
#include "pdf/pdf_lib_doc.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

TPDF_Lib::TPDF_Lib(TPDF_Comp* comp) : Comp_(comp)
{
    Ctx_ = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    if (!Ctx_)
        return;
    // MuPDF prints its warnings on stderr by default; ours go to the
    // component's messages. Errors are reported by the guarded call that
    // catches them, with what was being done.
    fz_set_warning_callback(Ctx_, Warning_Callback, this);
    fz_set_error_callback(Ctx_, Error_Callback, this);
}

TPDF_Lib::~TPDF_Lib()
{
    if (!Ctx_)
        return;
    while (!Docs_.empty())
        Remove_Document(Docs_.back()->ID);
    fz_drop_context(Ctx_);
}

void TPDF_Lib::Warning_Callback(void* user, const char* message)
{
    static_cast<TPDF_Lib*>(user)->Message(mcLib_Warn, message);
}

void TPDF_Lib::Error_Callback(void*, const char*) {}

void TPDF_Lib::Message(TMsg_Code code, const std::string& text)
{
    if (OnMessage)
        OnMessage(code, text);
}

void TPDF_Lib::Fail(const std::string& what)
{
    Last_Error_ = what;
    Message(what);
}

void TPDF_Lib::Progress(bool drawing, int percent)
{
    if (OnProgress)
        OnProgress(drawing, percent);
}

std::string TPDF_Lib::Version_Text() const
{
    // MuPDF is linked statically and refuses a context when its headers and
    // library differ, so a context means the compiled-in version runs.
    return Ctx_ ? FZ_VERSION : "";
}

TPDF_Lib::TLib_Doc* TPDF_Lib::Sel() const
{
    for (auto& d : Docs_)
        if (d->ID == Selected_)
            return d.get();
    return nullptr;
}

int TPDF_Lib::New_Document()
{
    if (!Ctx_)
        return 0;
    pdf_document* doc = nullptr;
    fz_var(doc);
    fz_try(Ctx_)
    {
        doc = pdf_create_document(Ctx_);
        // A new document has one A4 page, like a sheet put in a printer.
        Add_Blank_Page(Ctx_, doc, fz_make_rect(0, 0, 595.2756f, 841.8898f));
    }
    fz_catch(Ctx_)
    {
        pdf_drop_document(Ctx_, doc);
        Fail(Lib_Error("cannot create a document", Ctx_));
        return 0;
    }
    auto d = std::make_unique<TLib_Doc>();
    d->ID = Next_ID_++;
    d->Doc = doc;
    d->Page = 1;
    Selected_ = d->ID;
    Docs_.push_back(std::move(d));
    return Selected_;
}

int TPDF_Lib::Select_Document(int id)
{
    for (auto& d : Docs_)
        if (d->ID == id) {
            Selected_ = id;
            return 1;
        }
    return 0;
}

int TPDF_Lib::Document_ID(int index) const
{
    if (index < 1 || index > Document_Count())
        return 0;
    return Docs_[index - 1]->ID;
}

int TPDF_Lib::Remove_Document(int id)
{
    for (auto it = Docs_.begin(); it != Docs_.end(); ++it) {
        if ((*it)->ID != id)
            continue;
        fz_try(Ctx_)
        {
            for (auto& c : (*it)->Captures)
                pdf_drop_obj(Ctx_, c.Form);
            pdf_drop_document(Ctx_, (*it)->Doc);
        }
        fz_catch(Ctx_) Fail(Lib_Error("cannot free a document", Ctx_));
        Docs_.erase(it);
        if (Selected_ == id)
            Selected_ = 0;
        return 1;
    }
    return 0;
}

namespace {

// A PDF file starts with its header within its first kilobyte.
bool Has_Pdf_Header(const std::vector<unsigned char>& data)
{
    const std::size_t n = std::min<std::size_t>(data.size(), 1024);
    static constexpr char head[] = "%PDF-";
    return std::search(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(n), head, head + 5) !=
           data.begin() + static_cast<std::ptrdiff_t>(n);
}

// Pages the page tree really leads to, which a damaged file may claim more
// of in /Count than it has.
int Pages_Found(fz_context* ctx, pdf_document* doc, int claimed)
{
    int found = 0;
    fz_var(found);
    fz_try(ctx)
    {
        for (; found < claimed; ++found)
            pdf_lookup_page_obj(ctx, doc, found);
    }
    fz_catch(ctx) {}
    return found;
}

}  // namespace

void TPDF_Lib::Fail_Load(TError_Kind kind, const std::string& message)
{
    Load_Error_ = {kind, message, {}};
    Fail("Error : " + message);
}

int TPDF_Lib::Load_From_Stream(const std::vector<unsigned char>& data, const std::string& password)
{
    return Load_From_Shared(std::make_shared<const std::vector<unsigned char>>(data), password);
}

int TPDF_Lib::Load_From_Shared(std::shared_ptr<const std::vector<unsigned char>> bytes, const std::string& password)
{
    Load_Error_ = {};
    static const std::vector<unsigned char> none;
    const std::vector<unsigned char>& data = bytes ? *bytes : none;
    if (!Ctx_)
        return 0;
    if (data.empty()) {
        Fail_Load(TError_Kind::Not_Pdf, "the document is empty");
        return 0;
    }
    if (!Has_Pdf_Header(data)) {
        Fail_Load(TError_Kind::Not_Pdf, "not a PDF document");
        return 0;
    }
    fz_buffer* buf = nullptr;
    fz_stream* stm = nullptr;
    pdf_document* doc = nullptr;
    int pages = 0, locked = 0;
    const char* pw = password.c_str();
    fz_var(buf);
    fz_var(stm);
    fz_var(doc);
    fz_var(pages);
    fz_var(locked);
    fz_try(Ctx_)
    {
        buf = fz_new_buffer_from_shared_data(Ctx_, data.data(), data.size());
        stm = fz_open_buffer(Ctx_, buf);
        doc = pdf_open_document_with_stream(Ctx_, stm);
        if (pdf_needs_password(Ctx_, doc) && !pdf_authenticate_password(Ctx_, doc, pw))
            locked = 1;
        else
            pages = pdf_count_pages(Ctx_, doc);
    }
    fz_always(Ctx_)
    {
        fz_drop_stream(Ctx_, stm);
        fz_drop_buffer(Ctx_, buf);
    }
    fz_catch(Ctx_)
    {
        pdf_drop_document(Ctx_, doc);
        Fail_Load(TError_Kind::Damaged, std::string("the document is damaged beyond repair (") +
                                            fz_caught_message(Ctx_) + ")");
        return 0;
    }
    if (!locked && pages > 0) {
        const int found = Pages_Found(Ctx_, doc, pages);
        if (found < pages) {
            Message(mcWarn, Fmt("the document claims %d pages, %d were found", pages, found));
            // The page count everyone asks from here on is the true one.
            fz_try(Ctx_) pdf_dict_put_int(Ctx_, pdf_dict_getp(Ctx_, pdf_trailer(Ctx_, doc), "Root/Pages"),
                                          PDF_NAME(Count), found);
            fz_catch(Ctx_) {}
            pages = found;
        }
    }
    if (locked || pages <= 0) {
        fz_try(Ctx_) pdf_drop_document(Ctx_, doc);
        fz_catch(Ctx_) {}
        if (locked)
            Fail_Load(TError_Kind::Encrypted, "the document is encrypted and needs a password");
        else
            Fail_Load(TError_Kind::No_Pages, "the document has no pages");
        return 0;
    }
    auto d = std::make_unique<TLib_Doc>();
    d->ID = Next_ID_++;
    d->Doc = doc;
    d->Bytes = std::move(bytes);
    d->Page = 1;
    Selected_ = d->ID;
    Tell_Repair(*d);
    Docs_.push_back(std::move(d));
    return 1;
}

bool TPDF_Lib::Was_Repaired() const
{
    const TLib_Doc* d = Sel();
    return d && d->Repair_Told;
}

void TPDF_Lib::Tell_Repair(TLib_Doc& d)
{
    if (d.Repair_Told || !d.Doc)
        return;
    int repaired = 0;
    fz_var(repaired);
    fz_try(Ctx_) repaired = pdf_was_repaired(Ctx_, d.Doc);
    fz_catch(Ctx_) {}
    if (!repaired)
        return;
    d.Repair_Told = true;
    Message(mcWarn, "the document was damaged and has been repaired: check that every cut line is there");
}

int TPDF_Lib::Save_To_Stream(std::vector<unsigned char>& data)
{
    TLib_Doc* d = Sel();
    if (!d)
        return 0;
    fz_buffer* buf = nullptr;
    fz_output* out = nullptr;
    fz_var(buf);
    fz_var(out);
    fz_try(Ctx_)
    {
        buf = fz_new_buffer(Ctx_, 16384);
        out = fz_new_output_with_buffer(Ctx_, buf);
        pdf_write_options opts = pdf_default_write_options;
        // No garbage collection: it would renumber or drop objects that
        // captured pages and layer IDs still refer to.
        opts.do_compress = 1;
        pdf_write_document(Ctx_, d->Doc, out, &opts);
        fz_close_output(Ctx_, out);
    }
    fz_always(Ctx_) fz_drop_output(Ctx_, out);
    fz_catch(Ctx_)
    {
        fz_drop_buffer(Ctx_, buf);
        Fail(Lib_Error("cannot write the document", Ctx_));
        return 0;
    }
    unsigned char* bytes = nullptr;
    size_t len = fz_buffer_storage(Ctx_, buf, &bytes);
    data.assign(bytes, bytes + len);
    fz_drop_buffer(Ctx_, buf);
    return 1;
}

namespace {

pdf_obj* Info_Key(int key)
{
    switch (key) {
    case 1: return PDF_NAME(Author);
    case 2: return PDF_NAME(Title);
    case 3: return PDF_NAME(Subject);
    case 4: return PDF_NAME(Keywords);
    case 5: return PDF_NAME(Creator);
    case 6: return PDF_NAME(Producer);
    case 7: return PDF_NAME(CreationDate);
    case 8: return PDF_NAME(ModDate);
    default: return nullptr;
    }
}

// "1.5" -> 15; 0 when the text is not a version.
int Parse_Version(const std::string& text)
{
    unsigned major = 0, minor = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%u.%u%c", &major, &minor, &tail) != 2 || major > 9 || minor > 9)
        return 0;
    return static_cast<int>(major * 10 + minor);
}

}  // namespace

std::string TPDF_Lib::Get_Information(int key)
{
    TLib_Doc* d = Sel();
    if (!d || key < 0 || key > 8)
        return {};
    if (key == 0) {
        int v = 0;
        fz_var(v);
        fz_try(Ctx_) v = pdf_version(Ctx_, d->Doc);
        fz_catch(Ctx_) return {};
        char text[16];
        std::snprintf(text, sizeof text, "%d.%d", v / 10, v % 10);
        return text;
    }
    const char* value = nullptr;
    fz_var(value);
    fz_try(Ctx_)
    {
        pdf_obj* info = pdf_dict_get(Ctx_, pdf_trailer(Ctx_, d->Doc), PDF_NAME(Info));
        pdf_obj* v = pdf_dict_get(Ctx_, info, Info_Key(key));
        if (pdf_is_string(Ctx_, v))
            value = pdf_to_text_string(Ctx_, v);
    }
    fz_catch(Ctx_)
    {
        Fail(Lib_Error("cannot read the document information", Ctx_));
        return {};
    }
    std::string text = value ? value : "";
    return key >= 7 ? Normal_Pdf_Date(text) : text;
}

int TPDF_Lib::Set_Information(int key, const std::string& text)
{
    TLib_Doc* d = Sel();
    if (!d || key < 0 || key > 8)
        return 0;
    if (key == 0) {
        int v = Parse_Version(text);
        if (v == 0)
            return 0;
        d->Doc->version = v;
        return 1;
    }
    const char* value = text.c_str();
    fz_try(Ctx_)
    {
        pdf_obj* trailer = pdf_trailer(Ctx_, d->Doc);
        pdf_obj* info = pdf_dict_get(Ctx_, trailer, PDF_NAME(Info));
        if (!pdf_is_dict(Ctx_, info)) {
            info = pdf_add_new_dict(Ctx_, d->Doc, 8);
            pdf_dict_put_drop(Ctx_, trailer, PDF_NAME(Info), info);
        }
        pdf_dict_put_text_string(Ctx_, info, Info_Key(key), value);
    }
    fz_catch(Ctx_)
    {
        Fail(Lib_Error("cannot write the document information", Ctx_));
        return 0;
    }
    return 1;
}

int TPDF_Lib::Object_Count()
{
    TLib_Doc* d = Sel();
    if (!d)
        return 0;
    int n = 0;
    fz_try(Ctx_) n = pdf_count_objects(Ctx_, d->Doc);
    fz_catch(Ctx_) return 0;
    // Entry 0 of the cross-reference table is the free list head.
    return n > 0 ? n - 1 : 0;
}
