// SPDX-License-Identifier: AGPL-3.0-or-later
#include "pdf/content_end.h"

extern "C" {
#include <mupdf/pdf.h>
}

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

// fz_try bodies hold only C calls and plain values (longjmp skips C++
// destructors).

namespace {

// What is open at the point the scan has reached.
struct TContent_End {
    int Operands = 0;   // tokens since the last operator
    int Nest = 0;       // open arrays and dictionaries
    int Saved = 0;      // q without its Q
    int Marked = 0;     // BMC / BDC without their EMC
    bool Path = false;  // a path built and not yet painted or ended
};

// The scan reads bytes, not MuPDF's tokens: it only needs where each token
// starts and what kind it is, and MuPDF's lexer, which converts every
// number, costs as much as running the page again.
enum TByte_Kind : unsigned char { bkRegular, bkSpace, bkDelim };

constexpr std::array<TByte_Kind, 256> Byte_Kinds = [] {
    std::array<TByte_Kind, 256> k{};
    for (unsigned char c : {' ', '\n', '\r', '\t', '\f', '\0'})
        k[c] = bkSpace;
    for (unsigned char c : {'(', ')', '<', '>', '[', ']', '{', '}', '/', '%'})
        k[c] = bkDelim;
    return k;
}();

bool Is_Space(unsigned char c) { return Byte_Kinds[c] == bkSpace; }
bool Is_Delim(unsigned char c) { return Byte_Kinds[c] == bkDelim; }
bool Is_Regular(unsigned char c) { return Byte_Kinds[c] == bkRegular; }

// What an operator does to the state the scan follows.
enum TOp_Kind { okOther, okValue, okPath, okPaint, okSave, okRestore, okMark, okMark_End, okImage_Data, okEnd };

TOp_Kind Op_Kind(const unsigned char* w, std::size_t n)
{
    const std::string_view word(reinterpret_cast<const char*>(w), n);
    if (n == 1) {
        switch (w[0]) {
        case 'm': case 'l': case 'c': case 'v': case 'y': case 'h': return okPath;
        case 'S': case 's': case 'f': case 'F': case 'B': case 'b': case 'n': return okPaint;
        case 'q': return okSave;
        case 'Q': return okRestore;
        case 'R': return okValue;
        default: return okOther;
        }
    }
    if (word == "re")
        return okPath;
    if (word == "f*" || word == "B*" || word == "b*")
        return okPaint;
    if (word == "BMC" || word == "BDC")
        return okMark;
    if (word == "EMC")
        return okMark_End;
    if (word == "ID")
        return okImage_Data;
    if (word == "true" || word == "false" || word == "null")
        return okValue;
    if (word == "endstream")  // a /Length too long runs into the file's own keywords
        return okEnd;
    return okOther;
}

// Inline image data runs from the byte after "ID" to an "EI" standing alone.
const unsigned char* Skip_Inline_Image(const unsigned char* p, const unsigned char* end)
{
    for (p += p < end; p + 1 < end; ++p)
        if (p[0] == 'E' && p[1] == 'I' && Is_Space(p[-1]) && (p + 2 == end || Is_Space(p[2])))
            return p + 2;
    return end;
}

// A literal string: balanced parentheses, backslash escapes.
const unsigned char* Skip_String(const unsigned char* p, const unsigned char* end)
{
    int depth = 1;
    for (++p; p < end && depth > 0; ++p) {
        if (*p == '\\')
            ++p;
        else if (*p == '(')
            ++depth;
        else if (*p == ')')
            --depth;
    }
    return p;
}

const unsigned char* Take_Word(const unsigned char* p, const unsigned char* end, TContent_End& s)
{
    const unsigned char* w = p;
    while (p < end && Is_Regular(*p))
        ++p;
    const bool number = (*w >= '0' && *w <= '9') || *w == '-' || *w == '+' || *w == '.';
    const TOp_Kind kind = number ? okValue : Op_Kind(w, static_cast<std::size_t>(p - w));
    if (kind == okValue || s.Nest > 0) {
        ++s.Operands;
        return p;
    }
    s.Operands = 0;
    switch (kind) {
    case okPath: s.Path = true; break;
    case okPaint: s.Path = false; break;
    case okSave: ++s.Saved; break;
    case okRestore: s.Saved -= s.Saved > 0; break;
    case okMark: ++s.Marked; break;
    case okMark_End: s.Marked -= s.Marked > 0; break;
    case okImage_Data: return Skip_Inline_Image(p, end);
    case okEnd: return end;
    default: break;
    }
    return p;
}

void Scan(const unsigned char* p, const unsigned char* end, TContent_End& s)
{
    while (p < end) {
        const unsigned char c = *p;
        if (Is_Space(c)) {
            ++p;
        } else if (c == '%') {
            while (p < end && *p != '\n' && *p != '\r')
                ++p;
        } else if (c == '(') {
            p = Skip_String(p, end);
            ++s.Operands;
        } else if (c == '<' && p + 1 < end && p[1] == '<') {
            p += 2;
            ++s.Nest;
            ++s.Operands;
        } else if (c == '>' && p + 1 < end && p[1] == '>') {
            p += 2;
            s.Nest -= s.Nest > 0;
        } else if (c == '<') {
            p = static_cast<const unsigned char*>(std::memchr(p, '>', static_cast<std::size_t>(end - p)));
            p = p ? p + 1 : end;
            ++s.Operands;
        } else if (c == '[') {
            ++p;
            ++s.Nest;
            ++s.Operands;
        } else if (c == ']') {
            ++p;
            s.Nest -= s.Nest > 0;
        } else if (c == '/') {
            for (++p; p < end && Is_Regular(*p);)
                ++p;
            ++s.Operands;
        } else if (Is_Delim(c)) {
            ++p;  // a stray ) > { }: the interpreter reports its own syntax errors
        } else {
            p = Take_Word(p, end, s);
        }
    }
}

const char* Verdict(const TContent_End& s)
{
    if (s.Operands > 0 || s.Nest > 0)
        return "the page content ends with operands waiting for their operator";
    if (s.Path)
        return "the page content ends inside a path";
    if (s.Marked > 0)
        return "the page content ends inside a marked-content section or layer";
    if (s.Saved > 0)
        return "the page content ends inside a saved graphics state";
    return nullptr;
}

// A /Contents entry that refers to an object the file does not hold (or not
// to a stream) loses the page's drawing.
bool Contents_Missing(fz_context* ctx, pdf_obj* contents)
{
    if (pdf_is_array(ctx, contents)) {
        const int n = pdf_array_len(ctx, contents);
        for (int i = 0; i < n; ++i)
            if (!pdf_is_stream(ctx, pdf_array_get(ctx, contents, i)))
                return true;
        return false;
    }
    return pdf_is_indirect(ctx, contents) && !pdf_is_stream(ctx, contents);
}

}  // namespace

std::string Content_Cut_Off(fz_context* ctx, fz_page* page)
{
    pdf_page* p = pdf_page_from_fz_page(ctx, page);
    if (!p)
        return {};
    fz_stream* stm = nullptr;
    fz_buffer* buf = nullptr;
    bool missing = false;
    fz_var(stm);
    fz_var(buf);
    fz_var(missing);
    fz_try(ctx)
    {
        pdf_obj* contents = pdf_dict_get(ctx, p->obj, PDF_NAME(Contents));
        missing = Contents_Missing(ctx, contents);
        if (!missing && contents) {
            stm = pdf_open_contents_stream(ctx, p->doc, contents);
            buf = fz_read_all(ctx, stm, 0);
        }
    }
    fz_always(ctx) fz_drop_stream(ctx, stm);
    fz_catch(ctx)
    {
        // A stream that cannot be read to its end: MuPDF's run says so.
        fz_drop_buffer(ctx, buf);
        return {};
    }
    if (missing)
        return "the page's content object is missing from the file";
    TContent_End state;
    if (buf) {
        unsigned char* data = nullptr;
        const std::size_t size = fz_buffer_storage(ctx, buf, &data);
        Scan(data, data + size, state);
        fz_drop_buffer(ctx, buf);
    }
    const char* verdict = Verdict(state);
    return verdict ? verdict : std::string();
}
