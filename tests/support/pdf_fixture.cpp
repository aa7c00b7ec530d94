// SPDX-License-Identifier: AGPL-3.0-or-later
#include "support/pdf_fixture.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <zlib.h>

// ---------------------------------------------------------------- strings

std::string Fix_Num(float v)
{
    // to_chars ignores the locale; fixed form because PDF has no exponents.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (res.ec != std::errc())
        return "0";
    return std::string(buf, res.ptr);
}

namespace {

bool Is_Plain_Ascii(const std::string& s)
{
    for (unsigned char ch : s)
        if (ch < 0x20 || ch > 0x7E)
            return false;
    return true;
}

// Decodes UTF-8 leniently: a broken sequence gives U+FFFD for its first byte.
std::vector<char32_t> Utf8_Code_Points(const std::string& s)
{
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        char32_t cp = n == 0 ? c : n == 1 ? (c & 0x1F) : n == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = n >= 0 && i + n < s.size();
        for (int k = 1; ok && k <= n; k++) {
            unsigned char d = s[i + k];
            ok = (d >> 6) == 2;
            cp = (cp << 6) | (d & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            i++;
        } else {
            out.push_back(cp);
            i += n + 1;
        }
    }
    return out;
}

void Hex_Unit(std::string& out, unsigned u)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04X", u & 0xFFFF);
    out += buf;
}

std::string Stream_Object(const std::string& dict_entries, const std::string& data, bool wrong_length)
{
    long len = static_cast<long>(data.size());
    if (wrong_length)
        len = len > 10 ? len - 10 : 0;
    return "<< " + dict_entries + " /Length " + std::to_string(len) + " >>\nstream\n" + data + "\nendstream";
}

std::string Ref(int obj) { return std::to_string(obj) + " 0 R"; }

std::string Box_Text(const TFix_Box& b)
{
    return "[" + Fix_Num(b.X0) + " " + Fix_Num(b.Y0) + " " + Fix_Num(b.X1) + " " + Fix_Num(b.Y1) + "]";
}

}  // namespace

std::string Fix_Text_String(const std::string& utf8)
{
    if (Is_Plain_Ascii(utf8)) {
        std::string out = "(";
        for (char ch : utf8) {
            if (ch == '(' || ch == ')' || ch == '\\')
                out += '\\';
            out += ch;
        }
        return out + ")";
    }
    std::string out = "<FEFF";
    for (char32_t cp : Utf8_Code_Points(utf8)) {
        if (cp >= 0x10000) {
            cp -= 0x10000;
            Hex_Unit(out, 0xD800 + (cp >> 10));
            Hex_Unit(out, 0xDC00 + (cp & 0x3FF));
        } else {
            Hex_Unit(out, cp);
        }
    }
    return out + ">";
}

// ---------------------------------------------------------------- document

namespace {

// Raw PDF text with every "{n}" replaced by a reference to layer n.
template <class TRef>
std::string Expand_Layer_Refs(const std::string& raw, TRef layer_ref)
{
    std::string out;
    for (size_t i = 0; i < raw.size(); i++) {
        size_t close = raw[i] == '{' ? raw.find('}', i) : std::string::npos;
        if (close == std::string::npos) {
            out += raw[i];
            continue;
        }
        out += layer_ref(std::atoi(raw.substr(i + 1, close - i - 1).c_str()));
        i = close;
    }
    return out;
}

}  // namespace

int TPDF_Fixture::Add_Layer(const std::string& name_utf8, bool on, bool in_order, const std::string& extra)
{
    Layers_.push_back({name_utf8, on, in_order, extra.empty() ? "" : " " + extra});
    return static_cast<int>(Layers_.size());
}

int TPDF_Fixture::Add_Form(const TFix_Form& form)
{
    Forms_.push_back(form);
    return static_cast<int>(Forms_.size());
}

TFix_Page& TPDF_Fixture::Add_Page(float width, float height)
{
    Pages_.push_back({});
    Pages_.back().Width = width;
    Pages_.back().Height = height;
    return Pages_.back();
}

std::vector<unsigned char> TPDF_Fixture::Bytes(const TFix_Damage& damage) const
{
    // Object numbers are fixed by position, so the references can be written
    // before the objects: 1 catalog, 2 page tree, 3 shared resources, 4 font,
    // 5 image, 6 shading, 7 Type 3 font, 8 its glyph, then layers, forms,
    // pages with their contents, info.
    const int first_layer = 9;
    const int first_form = first_layer + static_cast<int>(Layers_.size());
    const int first_page = first_form + static_cast<int>(Forms_.size());
    std::vector<int> page_obj;
    int next = first_page;
    for (const TFix_Page& p : Pages_) {
        page_obj.push_back(next);
        next += 1 + static_cast<int>(p.Contents.size());
    }
    const int info_obj = Info.empty() ? 0 : next;
    const int count = Info.empty() ? next - 1 : next;
    std::vector<std::string> obj(count + 1);
    const bool wl = damage.Wrong_Lengths;

    auto layer_ref = [&](int n) { return Ref(first_layer + n - 1); };
    std::string catalog = "<< /Type /Catalog /Pages 2 0 R";
    if (!Layers_.empty()) {
        std::string ocgs, order, on, off;
        for (size_t i = 0; i < Layers_.size(); i++) {
            std::string r = " " + layer_ref(static_cast<int>(i) + 1);
            ocgs += r;
            (Layers_[i].On ? on : off) += r;
            if (Layers_[i].In_Order)
                order += r;
        }
        std::string order_text = "[" + order + " ]";
        if (!Order_Raw.empty())
            order_text = Expand_Layer_Refs(Order_Raw, layer_ref);
        catalog += "\n/OCProperties << /OCGs [" + ocgs + " ] /D << /Order " + order_text + " /ON [" + on +
                   " ] /OFF [" + off + " ] " + Expand_Layer_Refs(D_Extra, layer_ref) + " >> >>";
    }
    obj[1] = catalog + " >>";

    std::string kids;
    for (int p : page_obj)
        kids += " " + Ref(p);
    obj[2] = "<< /Type /Pages /Kids [" + kids + " ] /Count " +
             std::to_string(Claimed_Pages > 0 ? static_cast<std::size_t>(Claimed_Pages) : Pages_.size()) + " >>";

    std::string res = "<< /Font << /F1 4 0 R /F3 7 0 R >>\n/XObject << /Im1 5 0 R";
    for (size_t i = 0; i < Forms_.size(); i++)
        res += " /Fm" + std::to_string(i + 1) + " " + Ref(first_form + static_cast<int>(i));
    res += " >>\n/Shading << /Sh1 6 0 R >>\n/ColorSpace <<";
    if (Spot_Space)
        res += " /CS1 [/Separation /CutContour /DeviceRGB\n<< /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [1 0 1] /N 1 >>]";
    res += (Color_Spaces.empty() ? "" : " " + Color_Spaces) + " >>\n/Properties <<";
    for (size_t i = 0; i < Layers_.size(); i++)
        res += " /oc" + std::to_string(i + 1) + " " + layer_ref(static_cast<int>(i) + 1);
    obj[3] = res + " >> >>";

    obj[4] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
    obj[5] = Stream_Object("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8",
                           std::string("\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\xFF\xFF\xFF", 12), wl);
    obj[6] = "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] /Extend [true true]\n"
             "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >>";

    obj[7] = "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0]\n"
             "/CharProcs << /sq 8 0 R >> /Encoding << /Type /Encoding /Differences [97 /sq] >>\n"
             "/FirstChar 97 /LastChar 97 /Widths [1000] >>";
    obj[8] = Stream_Object("", "1000 0 0 0 1000 1000 d1\n0 0 1000 1000 re f\n", wl);

    for (size_t i = 0; i < Layers_.size(); i++)
        obj[first_layer + i] = "<< /Type /OCG /Name " + Fix_Text_String(Layers_[i].Name) + Layers_[i].Extra + " >>";

    for (size_t i = 0; i < Forms_.size(); i++) {
        const TFix_Form& f = Forms_[i];
        std::string d = "/Type /XObject /Subtype /Form /BBox " + Box_Text(f.BBox) + " /Matrix [";
        for (float m : f.Matrix)
            d += " " + Fix_Num(m);
        d += " ] /Resources " + (f.Resources.empty() ? std::string("3 0 R") : f.Resources);
        if (f.Layer > 0)
            d += " /OC " + layer_ref(f.Layer);
        obj[first_form + i] = Stream_Object(d, f.Content, wl);
    }

    for (size_t i = 0; i < Pages_.size(); i++) {
        const TFix_Page& p = Pages_[i];
        int po = page_obj[i];
        std::string d = "<< /Type /Page /Parent 2 0 R /MediaBox " + Box_Text(p.Media_Box.value_or(TFix_Box{0, 0, p.Width, p.Height}));
        const std::pair<const char*, const std::optional<TFix_Box>*> boxes[] = {
            {"CropBox", &p.Crop_Box}, {"BleedBox", &p.Bleed_Box}, {"TrimBox", &p.Trim_Box}, {"ArtBox", &p.Art_Box}};
        for (auto& [key, box] : boxes)
            if (box->has_value())
                d += std::string(" /") + key + " " + Box_Text(**box);
        if (p.Rotate != 0)
            d += " /Rotate " + std::to_string(p.Rotate);
        if (p.Resources)
            d += " /Resources 3 0 R";
        if (damage.Missing_Contents && !p.Contents.empty()) {
            d += " /Contents " + Ref(count + 100);
        } else if (p.Contents.size() == 1) {
            d += " /Contents " + Ref(po + 1);
        } else if (!p.Contents.empty()) {
            d += " /Contents [";
            for (size_t k = 0; k < p.Contents.size(); k++)
                d += " " + Ref(po + 1 + static_cast<int>(k));
            d += " ]";
        }
        obj[po] = d + " >>";
        for (size_t k = 0; k < p.Contents.size(); k++)
            obj[po + 1 + k] = Stream_Object(p.Claim_Flate || p.Flate ? "/Filter /FlateDecode" : "", p.Contents[k], wl);
    }

    if (info_obj) {
        std::string d = "<<";
        for (auto& [key, value] : Info)
            d += " /" + key + " " + Fix_Text_String(value);
        obj[info_obj] = d + " >>";
    }

    // A binary comment line marks the file as binary for transfer tools.
    std::string out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offset(count + 1, 0);
    for (int n = 1; n <= count; n++) {
        offset[n] = out.size();
        out += std::to_string(n) + " 0 obj\n" + obj[n] + "\nendobj\n";
    }
    size_t xref = out.size();
    out += "xref\n0 " + std::to_string(count + 1) + "\n0000000000 65535 f \n";
    char entry[32];
    for (int n = 1; n <= count; n++) {
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset[n] + (damage.Shift_Offsets ? 3 : 0));
        out += entry;
    }
    out += "trailer\n<< /Size " + std::to_string(count + 1) + " /Root 1 0 R";
    if (info_obj)
        out += " /Info " + Ref(info_obj);
    out += " >>\nstartxref\n" + std::to_string(damage.Bad_Xref ? xref / 2 : xref) + "\n%%EOF\n";

    if (damage.Truncate_At > 0 && damage.Truncate_At < out.size())
        out.resize(damage.Truncate_At);
    return std::vector<unsigned char>(out.begin(), out.end());
}

bool TPDF_Fixture::Save(const std::string& path, const TFix_Damage& damage, std::string* error) const
{
    std::vector<unsigned char> bytes = Bytes(damage);
    std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        f.close();
        if (!f) {
            std::remove(tmp.c_str());
            if (error)
                *error = "cannot write " + tmp;
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        if (error)
            *error = "cannot rename " + tmp + " to " + path;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- content

TFix_Content& TFix_Content::Raw(const std::string& text)
{
    S_ += text;
    S_ += '\n';
    return *this;
}

TFix_Content& TFix_Content::Nums(std::initializer_list<float> v, const char* op)
{
    for (float x : v) {
        S_ += Fix_Num(x);
        S_ += ' ';
    }
    S_ += op;
    S_ += '\n';
    return *this;
}

TFix_Content& TFix_Content::Move(float x, float y) { return Nums({x, y}, "m"); }
TFix_Content& TFix_Content::Line(float x, float y) { return Nums({x, y}, "l"); }
TFix_Content& TFix_Content::Curve(float x1, float y1, float x2, float y2, float x3, float y3)
{
    return Nums({x1, y1, x2, y2, x3, y3}, "c");
}
TFix_Content& TFix_Content::Close() { return Raw("h"); }
TFix_Content& TFix_Content::Circle(float cx, float cy, float r)
{
    const float k = r * 0.5522847f;  // a quarter circle as one Bezier
    return Move(cx + r, cy)
        .Curve(cx + r, cy + k, cx + k, cy + r, cx, cy + r)
        .Curve(cx - k, cy + r, cx - r, cy + k, cx - r, cy)
        .Curve(cx - r, cy - k, cx - k, cy - r, cx, cy - r)
        .Curve(cx + k, cy - r, cx + r, cy - k, cx + r, cy)
        .Close();
}
TFix_Content& TFix_Content::Rect(float x, float y, float w, float h) { return Nums({x, y, w, h}, "re"); }
TFix_Content& TFix_Content::Fill() { return Raw("f"); }
TFix_Content& TFix_Content::Fill_Even_Odd() { return Raw("f*"); }
TFix_Content& TFix_Content::Stroke() { return Raw("S"); }
TFix_Content& TFix_Content::Fill_Stroke() { return Raw("B"); }
TFix_Content& TFix_Content::Close_Fill_Stroke() { return Raw("b"); }
TFix_Content& TFix_Content::End_Path() { return Raw("n"); }
TFix_Content& TFix_Content::Clip() { return Raw("W n"); }
TFix_Content& TFix_Content::Fill_Gray(float g) { return Nums({g}, "g"); }
TFix_Content& TFix_Content::Stroke_Gray(float g) { return Nums({g}, "G"); }
TFix_Content& TFix_Content::Fill_Rgb(float r, float g, float b) { return Nums({r, g, b}, "rg"); }
TFix_Content& TFix_Content::Stroke_Rgb(float r, float g, float b) { return Nums({r, g, b}, "RG"); }
TFix_Content& TFix_Content::Fill_Cmyk(float c, float m, float y, float k) { return Nums({c, m, y, k}, "k"); }
TFix_Content& TFix_Content::Stroke_Cmyk(float c, float m, float y, float k) { return Nums({c, m, y, k}, "K"); }
TFix_Content& TFix_Content::Fill_Spot(float tint) { return Raw("/CS1 cs").Nums({tint}, "scn"); }
TFix_Content& TFix_Content::Stroke_Spot(float tint) { return Raw("/CS1 CS").Nums({tint}, "SCN"); }
TFix_Content& TFix_Content::Text_Mode(int mode)
{
    Text_Mode_ = mode;
    return *this;
}
TFix_Content& TFix_Content::Line_Width(float w) { return Nums({w}, "w"); }
TFix_Content& TFix_Content::Save() { return Raw("q"); }
TFix_Content& TFix_Content::Restore() { return Raw("Q"); }
TFix_Content& TFix_Content::Cm(float a, float b, float c, float d, float e, float f)
{
    return Nums({a, b, c, d, e, f}, "cm");
}
TFix_Content& TFix_Content::Layer(int n) { return Raw("/OC /oc" + std::to_string(n) + " BDC"); }
TFix_Content& TFix_Content::Marked(const std::string& tag) { return Raw("/" + tag + " BMC"); }
TFix_Content& TFix_Content::End() { return Raw("EMC"); }
TFix_Content& TFix_Content::Do_Form(int n) { return Raw("/Fm" + std::to_string(n) + " Do"); }
TFix_Content& TFix_Content::Image(float x, float y, float w, float h)
{
    Save();
    Cm(w, 0, 0, h, x, y);
    Raw("/Im1 Do");
    return Restore();
}
TFix_Content& TFix_Content::Shade() { return Raw("/Sh1 sh"); }

TFix_Content& TFix_Content::Text(float x, float y, float size, const std::string& text, const std::string& font)
{
    std::string lit = "(";
    for (char ch : text) {
        if (ch == '(' || ch == ')' || ch == '\\')
            lit += '\\';
        lit += ch;
    }
    lit += ")";
    Raw("BT");
    Raw("/" + font + " " + Fix_Num(size) + " Tf");
    if (Text_Mode_ != 0)
        Raw(std::to_string(Text_Mode_) + " Tr");
    Nums({x, y}, "Td");
    Raw(lit + " Tj");
    return Raw("ET");
}

std::string Fix_Deflate(const std::string& text)
{
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                  static_cast<uLong>(text.size()), Z_BEST_COMPRESSION) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

bool Save_One_Box_Doc(const std::string& path)
{
    TPDF_Fixture pdf;
    const int cut = pdf.Add_Layer("KissCut");
    TFix_Content c;
    c.Layer(cut).Stroke_Rgb(1, 0, 0).Rect(40, 30, 50, 20).Stroke().End();
    pdf.Add_Page(200, 100).Contents.push_back(c.Str());
    return pdf.Save(path);
}
