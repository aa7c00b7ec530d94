// SPDX-License-Identifier: AGPL-3.0-or-later
// The MuPDF adapter: content streams of the selected page and optional
// content (configurations, their order lists, groups and visibility).
#include "pdf/pdf_lib.h"
#include "pdf/pdf_lib_doc.h"

namespace {

// The n-th part (from 1) of the page's /Contents, null when there is none.
pdf_obj* Content_Part(fz_context* ctx, pdf_obj* page, int n)
{
    pdf_obj* contents = pdf_dict_get(ctx, page, PDF_NAME(Contents));
    if (pdf_is_array(ctx, contents))
        return pdf_array_get(ctx, contents, n - 1);
    return n == 1 && pdf_is_stream(ctx, contents) ? contents : nullptr;
}

pdf_obj* OC_Properties(fz_context* ctx, pdf_document* doc)
{
    return pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/OCProperties");
}

// Configurations in order: the default /D first, then /Configs.
pdf_obj* OC_Config(fz_context* ctx, pdf_document* doc, int c)
{
    pdf_obj* props = OC_Properties(ctx, doc);
    pdf_obj* d = pdf_dict_get(ctx, props, PDF_NAME(D));
    if (pdf_is_dict(ctx, d)) {
        if (c == 1)
            return d;
        --c;
    }
    return pdf_array_get(ctx, pdf_dict_get(ctx, props, PDF_NAME(Configs)), c - 1);
}

// The entries of an /Order array with its nested arrays flattened, depth
// first. Nesting is limited so that a looping array ends.
void Flatten_Order(fz_context* ctx, pdf_obj* order, int depth, std::vector<pdf_obj*>& items)
{
    int n = pdf_array_len(ctx, order);
    for (int i = 0; i < n; ++i) {
        pdf_obj* o = pdf_array_get(ctx, order, i);
        if (pdf_is_array(ctx, o)) {
            if (depth < 16)
                Flatten_Order(ctx, o, depth + 1, items);
        } else
            items.push_back(o);
    }
}

bool Is_OCG(fz_context* ctx, pdf_obj* o)
{
    return pdf_is_dict(ctx, o) && pdf_name_eq(ctx, pdf_dict_get(ctx, o, PDF_NAME(Type)), PDF_NAME(OCG));
}

// An /Order item's group number, 0 for a label or what cannot be read.
int Item_ID(fz_context* ctx, pdf_obj* item)
{
    int id = 0;
    fz_var(id);
    fz_try(ctx)
    {
        if (Is_OCG(ctx, item) && pdf_is_indirect(ctx, item))
            id = pdf_to_num(ctx, item);
    }
    fz_catch(ctx) return 0;
    return id;
}

// UTF-8 of the bytes of a PDF text string; empty when MuPDF cannot.
std::string Decode_Text(fz_context* ctx, const std::string& bytes)
{
    char* text = nullptr;
    fz_var(text);
    fz_try(ctx) text = pdf_new_utf8_from_pdf_string(ctx, bytes.data(), bytes.size());
    fz_catch(ctx) return {};
    std::string out = text ? text : "";
    fz_free(ctx, text);
    return out;
}

// A text string in full. MuPDF hands text over NUL-ended, so a NUL inside
// a layer's name would cut it short without a word: the parts around each
// NUL are decoded on their own and joined with the NUL kept. NULs at the
// very end are a writer's string terminator, not part of the name, and
// are left out as before. Empty for what is no string or cannot be read.
std::string Full_Text(fz_context* ctx, pdf_obj* obj)
{
    const char* raw = nullptr;
    std::size_t len = 0;
    const char* whole = nullptr;
    fz_var(raw);
    fz_var(len);
    fz_var(whole);
    fz_try(ctx)
    {
        if (pdf_is_string(ctx, obj)) {
            raw = pdf_to_str_buf(ctx, obj);
            len = pdf_to_str_len(ctx, obj);
            whole = pdf_to_text_string(ctx, obj);
        }
    }
    fz_catch(ctx) return {};
    if (!raw)
        return {};
    const auto byte = [raw](std::size_t i) { return static_cast<unsigned char>(raw[i]); };
    const bool utf16 = len >= 2 && ((byte(0) == 0xFE && byte(1) == 0xFF) || (byte(0) == 0xFF && byte(1) == 0xFE));
    const bool utf8 = len >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF;
    const std::size_t unit = utf16 ? 2 : 1;
    const std::size_t head = utf16 ? 2 : utf8 ? 3 : 0;
    const auto nul_at = [&](std::size_t i) { return raw[i] == 0 && (unit == 1 || raw[i + 1] == 0); };
    std::size_t end = len - (len - head) % unit;
    while (end >= head + unit && nul_at(end - unit))
        end -= unit;
    std::vector<std::size_t> nuls;
    for (std::size_t i = head; i + unit <= end; i += unit)
        if (nul_at(i))
            nuls.push_back(i);
    if (nuls.empty())
        return whole ? whole : "";
    std::string out;
    std::size_t from = head;
    nuls.push_back(end);
    for (std::size_t k = 0; k < nuls.size(); ++k) {
        // Each part keeps the string's byte order mark, which tells its encoding.
        std::string part(raw, head);
        part.append(raw + from, nuls[k] - from);
        if (k > 0)
            out += '\0';
        out += Decode_Text(ctx, part);
        from = nuls[k] + unit;
    }
    return out;
}

// An /Order item's text: the group's /Name or the label itself.
std::string Item_Label(fz_context* ctx, pdf_obj* item)
{
    pdf_obj* text = nullptr;
    fz_var(text);
    fz_try(ctx)
    {
        if (Is_OCG(ctx, item))
            text = pdf_dict_get(ctx, item, PDF_NAME(Name));
        else if (pdf_is_string(ctx, item))
            text = item;
    }
    fz_catch(ctx) return {};
    return Full_Text(ctx, text);
}

}  // namespace

int TPDF_Lib::Content_Stream_Count()
{
    pdf_obj* page = Sel_Page_Obj();
    if (!page)
        return 0;
    int n = 0;
    fz_try(Ctx_)
    {
        pdf_obj* contents = pdf_dict_get(Ctx_, page, PDF_NAME(Contents));
        n = pdf_is_array(Ctx_, contents) ? pdf_array_len(Ctx_, contents) : pdf_is_stream(Ctx_, contents) ? 1 : 0;
    }
    fz_catch(Ctx_) return 0;
    return n;
}

int TPDF_Lib::Select_Content_Stream(int i)
{
    TLib_Doc* d = Sel();
    if (!d || i < 1 || i > Content_Stream_Count())
        return 0;
    d->Stream = i;
    return 1;
}

std::string TPDF_Lib::Get_Content_Stream_Head(std::size_t max_bytes)
{
    TLib_Doc* d = Sel();
    pdf_obj* page = Sel_Page_Obj();
    if (!d || !page || max_bytes == 0)
        return {};
    std::string text(max_bytes, '\0');
    fz_stream* stm = nullptr;
    std::size_t got = 0;
    fz_var(stm);
    fz_var(got);
    // Only the first bytes are decoded: a stream that inflates to hundreds
    // of megabytes costs no more than its head.
    fz_try(Ctx_)
    {
        pdf_obj* part = Content_Part(Ctx_, page, d->Stream);
        if (pdf_is_stream(Ctx_, part)) {
            stm = pdf_open_stream(Ctx_, part);
            got = fz_read(Ctx_, stm, reinterpret_cast<unsigned char*>(text.data()), max_bytes);
        }
    }
    fz_always(Ctx_) fz_drop_stream(Ctx_, stm);
    fz_catch(Ctx_)
    {
        Fail(Lib_Error("cannot read the content stream", Ctx_));
        return {};
    }
    text.resize(got);
    return text;
}

std::string TPDF_Lib::Get_Content_Stream()
{
    TLib_Doc* d = Sel();
    pdf_obj* page = Sel_Page_Obj();
    if (!d || !page)
        return {};
    fz_buffer* buf = nullptr;
    fz_var(buf);
    fz_try(Ctx_)
    {
        pdf_obj* part = Content_Part(Ctx_, page, d->Stream);
        if (pdf_is_stream(Ctx_, part))
            buf = pdf_load_stream(Ctx_, part);
    }
    fz_catch(Ctx_)
    {
        Fail(Lib_Error("cannot read the content stream", Ctx_));
        return {};
    }
    if (!buf)
        return {};
    unsigned char* bytes = nullptr;
    size_t len = fz_buffer_storage(Ctx_, buf, &bytes);
    std::string text(reinterpret_cast<char*>(bytes), len);
    fz_drop_buffer(Ctx_, buf);
    return text;
}

int TPDF_Lib::Optional_Content_Config_Count()
{
    TLib_Doc* d = Sel();
    if (!d)
        return 0;
    int n = 0;
    fz_try(Ctx_)
    {
        pdf_obj* props = OC_Properties(Ctx_, d->Doc);
        n = pdf_array_len(Ctx_, pdf_dict_get(Ctx_, props, PDF_NAME(Configs)));
        if (pdf_is_dict(Ctx_, pdf_dict_get(Ctx_, props, PDF_NAME(D))))
            ++n;
    }
    fz_catch(Ctx_) return 0;
    return n;
}

pdf_obj* TPDF_Lib::Order_Item(int c, int i)
{
    TLib_Doc* d = Sel();
    if (!d || i < 1)
        return nullptr;
    std::vector<pdf_obj*> items;
    pdf_obj* order = nullptr;
    fz_try(Ctx_) order = pdf_dict_get(Ctx_, OC_Config(Ctx_, d->Doc, c), PDF_NAME(Order));
    fz_catch(Ctx_) return nullptr;
    // Flatten_Order only reads arrays already loaded, but guard it as well.
    fz_try(Ctx_) Flatten_Order(Ctx_, order, 0, items);
    fz_catch(Ctx_) return nullptr;
    return i <= static_cast<int>(items.size()) ? items[i - 1] : nullptr;
}

int TPDF_Lib::Optional_Content_Config_Order_Count(int c)
{
    TLib_Doc* d = Sel();
    if (!d)
        return 0;
    std::vector<pdf_obj*> items;
    pdf_obj* order = nullptr;
    fz_try(Ctx_) order = pdf_dict_get(Ctx_, OC_Config(Ctx_, d->Doc, c), PDF_NAME(Order));
    fz_catch(Ctx_) return 0;
    fz_try(Ctx_) Flatten_Order(Ctx_, order, 0, items);
    fz_catch(Ctx_) return 0;
    return static_cast<int>(items.size());
}

int TPDF_Lib::Optional_Content_Config_Order_Item_ID(int c, int i)
{
    return Item_ID(Ctx_, Order_Item(c, i));
}

std::string TPDF_Lib::Optional_Content_Config_Order_Item_Label(int c, int i)
{
    return Item_Label(Ctx_, Order_Item(c, i));
}

std::vector<TPDF_Lib::TOrder_Item> TPDF_Lib::Optional_Content_Config_Order_Items(int c)
{
    TLib_Doc* d = Sel();
    if (!d)
        return {};
    std::vector<pdf_obj*> items;
    pdf_obj* order = nullptr;
    fz_try(Ctx_) order = pdf_dict_get(Ctx_, OC_Config(Ctx_, d->Doc, c), PDF_NAME(Order));
    fz_catch(Ctx_) return {};
    fz_try(Ctx_) Flatten_Order(Ctx_, order, 0, items);
    fz_catch(Ctx_) return {};
    // An item MuPDF cannot read gets no number or no text, as when asked
    // on its own; the items after it are still read.
    std::vector<TOrder_Item> out(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        out[i].ID = Item_ID(Ctx_, items[i]);
        out[i].Label = Item_Label(Ctx_, items[i]);
    }
    return out;
}

int TPDF_Lib::Optional_Content_Group_Count()
{
    TLib_Doc* d = Sel();
    if (!d)
        return 0;
    int n = 0;
    fz_try(Ctx_) n = pdf_array_len(Ctx_, pdf_dict_get(Ctx_, OC_Properties(Ctx_, d->Doc), PDF_NAME(OCGs)));
    fz_catch(Ctx_) return 0;
    return n;
}

int TPDF_Lib::Optional_Content_Group_ID(int i)
{
    TLib_Doc* d = Sel();
    if (!d)
        return 0;
    int id = 0;
    fz_try(Ctx_)
    {
        pdf_obj* g = pdf_array_get(Ctx_, pdf_dict_get(Ctx_, OC_Properties(Ctx_, d->Doc), PDF_NAME(OCGs)), i - 1);
        if (pdf_is_indirect(Ctx_, g))
            id = pdf_to_num(Ctx_, g);
    }
    fz_catch(Ctx_) return 0;
    return id;
}

// Index of group id in /OCGs, which is also MuPDF's layer number; -1 when
// unknown. A found index is checked against the array, so a table left
// from an array changed in place is never trusted.
int TPDF_Lib::Layer_Index(int id)
{
    TLib_Doc* d = Sel();
    if (!d || id <= 0)
        return -1;
    int index = -1;
    fz_try(Ctx_)
    {
        pdf_obj* ocgs = pdf_dict_get(Ctx_, OC_Properties(Ctx_, d->Doc), PDF_NAME(OCGs));
        int n = pdf_array_len(Ctx_, ocgs);
        auto holds = [&](int i) {
            pdf_obj* g = pdf_array_get(Ctx_, ocgs, i);
            return pdf_is_indirect(Ctx_, g) && pdf_to_num(Ctx_, g) == id;
        };
        bool fresh = false;
        if (d->OCG_Index_Of != ocgs || d->OCG_Index_Len != n) {
            d->OCG_Index.clear();
            d->OCG_Index_Of = ocgs;
            d->OCG_Index_Len = n;
            // The first entry of a repeated group wins, as a walk from the
            // front finds it.
            for (int i = 0; i < n; ++i) {
                pdf_obj* g = pdf_array_get(Ctx_, ocgs, i);
                if (pdf_is_indirect(Ctx_, g))
                    d->OCG_Index.emplace(pdf_to_num(Ctx_, g), i);
            }
            fresh = true;
        }
        auto at = d->OCG_Index.find(id);
        if (at != d->OCG_Index.end() && holds(at->second))
            index = at->second;
        else if (!fresh) {
            d->OCG_Index_Of = nullptr;
            for (int i = 0; i < n && index < 0; ++i)
                if (holds(i))
                    index = i;
        }
    }
    fz_catch(Ctx_) return -1;
    return index;
}

std::string TPDF_Lib::Optional_Content_Group_Name(int id)
{
    TLib_Doc* d = Sel();
    int index = Layer_Index(id);
    if (!d || index < 0)
        return {};
    pdf_obj* name = nullptr;
    fz_var(name);
    fz_try(Ctx_)
    {
        pdf_obj* ocgs = pdf_dict_get(Ctx_, OC_Properties(Ctx_, d->Doc), PDF_NAME(OCGs));
        name = pdf_dict_get(Ctx_, pdf_array_get(Ctx_, ocgs, index), PDF_NAME(Name));
    }
    fz_catch(Ctx_) return {};
    return Full_Text(Ctx_, name);
}

// MuPDF reads the layer state of a document once. When the document has
// since gained or lost groups, the state is read again and the visibility
// we set is put back. Returns MuPDF's layer count.
int TPDF_Lib::Sync_Layers(TLib_Doc& d)
{
    int groups = Optional_Content_Group_Count();
    int layers = 0, reread = 0;
    fz_var(reread);
    fz_try(Ctx_)
    {
        layers = pdf_count_layers(Ctx_, d.Doc);
        if (layers != groups) {
            pdf_drop_ocg(Ctx_, d.Doc);
            d.Doc->ocg = nullptr;
            reread = 1;
            layers = pdf_count_layers(Ctx_, d.Doc);
        }
    }
    fz_catch(Ctx_)
    {
        Fail(Lib_Error("cannot read the optional content", Ctx_));
        return 0;
    }
    if (!reread)
        return layers;
    for (auto [id, state] : d.Layer_State) {
        int index = Layer_Index(id);
        if (index >= 0 && index < layers) {
            fz_try(Ctx_) pdf_enable_layer(Ctx_, d.Doc, index, state);
            fz_catch(Ctx_) {}
        }
    }
    return layers;
}

int TPDF_Lib::Set_Optional_Content_Group_Visible(int id, int visible)
{
    TLib_Doc* d = Sel();
    if (!d)
        return 0;
    int layers = Sync_Layers(*d);
    int index = Layer_Index(id);
    if (index < 0 || index >= layers)
        return 0;
    fz_try(Ctx_) pdf_enable_layer(Ctx_, d->Doc, index, visible ? 1 : 0);
    fz_catch(Ctx_) return 0;
    d->Layer_State[id] = visible ? 1 : 0;
    return 1;
}

int TPDF_Lib::Optional_Content_Group_Visible(int id)
{
    TLib_Doc* d = Sel();
    if (!d)
        return 0;
    int layers = Sync_Layers(*d);
    int index = Layer_Index(id);
    if (index < 0 || index >= layers)
        return 0;
    int on = 0;
    fz_try(Ctx_) on = pdf_layer_is_enabled(Ctx_, d->Doc, index);
    fz_catch(Ctx_) return 0;
    return on ? 1 : 0;
}

int TPDF_Lib::Reset_Optional_Content()
{
    TLib_Doc* d = Sel();
    if (!d)
        return 0;
    d->Layer_State.clear();
    // MuPDF reads the configuration again at the next question.
    fz_try(Ctx_)
    {
        pdf_drop_ocg(Ctx_, d->Doc);
        d->Doc->ocg = nullptr;
        pdf_count_layers(Ctx_, d->Doc);
    }
    fz_catch(Ctx_)
    {
        Fail(Lib_Error("cannot read the optional content", Ctx_));
        return 0;
    }
    return 1;
}
