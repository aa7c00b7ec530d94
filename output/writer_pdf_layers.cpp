// SPDX-License-Identifier: AGPL-3.0-or-later
#include "output/writer_pdf_layers.h"
#include "core/path_walk.h"

#include "core/one_line_text.h"
#include "core/text_format.h"
#include "core/file_write.h"
#include "pdf/pdf_comp.h"
#include "pdf/pdf_date.h"

#include <ctime>

namespace {

// Appends the shortest fixed text of v with at most 4 decimals ("12.5",
// "300", "0") to out, in place: the layer streams hold a number per
// coordinate of the page.
void Append_Num(std::string& out, double v)
{
    const size_t start = out.size();
    Append_Fixed(out, v, 4);
    size_t end = out.size();
    if (out.find('.', start) != std::string::npos) {
        while (end > start && out[end - 1] == '0')
            --end;
        if (end > start && out[end - 1] == '.')
            --end;
    }
    out.resize(end);
    if (end == start || out.compare(start, std::string::npos, "-0") == 0) {
        out.resize(start);
        out += '0';
    }
}

std::string Num(double v)
{
    std::string s;
    Append_Num(s, v);
    return s;
}

// Decodes UTF-8, with U+FFFD for bytes that are not part of a valid sequence.
std::u32string Utf8_Decode(const std::string& s)
{
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = len > 0 && i + len <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            ok = (d >> 6) == 2;
            cp = (cp << 6) | (d & 0x3F);
        }
        if (!ok || cp > 0x10FFFF) {
            out.push_back(0xFFFD);
            ++i;
        } else {
            out.push_back(cp);
            i += static_cast<size_t>(len);
        }
    }
    return out;
}

// A PDF text string: a literal for plain ASCII, UTF-16BE with a byte order
// mark otherwise, so layer names in any script survive.
std::string Pdf_Text(const std::string& s)
{
    bool ascii = true;
    for (unsigned char c : s)
        if (c < 0x20 || c >= 0x7F)
            ascii = false;
    if (ascii) {
        std::string out = "(";
        for (char c : s) {
            if (c == '(' || c == ')' || c == '\\')
                out += '\\';
            out += c;
        }
        return out + ")";
    }
    std::string out = "<FEFF";
    auto Unit = [&](unsigned u) { out += Fmt("%04X", u & 0xFFFF); };
    for (char32_t cp : Utf8_Decode(s)) {
        if (cp >= 0x10000) {
            cp -= 0x10000;
            Unit(0xD800 + (cp >> 10));
            Unit(0xDC00 + (cp & 0x3FF));
        } else {
            Unit(cp);
        }
    }
    return out + ">";
}

// Path operators with the stroke rule of the layer drawing: a stroke paints
// the path built so far and starts a new one; a stroke without a path
// writes nothing.
class TPath_Ops {
public:
    explicit TPath_Ops(float page_h) : H_(page_h) {}

    TfPt Page(TfPt p) const { return {p.X, H_ - p.Y}; }

    void Move_To(TfPt q)
    {
        Point(q);
        Out += "m\n";
        Has_Path_ = true;
    }
    // A line or curve needs a current point; from is its start in page space.
    void Line_To(TfPt from, TfPt q)
    {
        Ensure_Path(from);
        Point(q);
        Out += "l\n";
    }
    void Curve_To(TfPt from, TfPt c1, TfPt c2, TfPt q)
    {
        Ensure_Path(from);
        Point(c1);
        Point(c2);
        Point(q);
        Out += "c\n";
    }
    void Stroke()
    {
        if (Has_Path_)
            Out += "S\n";
        Has_Path_ = false;
    }

    std::string Out;

private:
    // "x y " of a point.
    void Point(TfPt p)
    {
        Append_Num(Out, p.X);
        Out += ' ';
        Append_Num(Out, p.Y);
        Out += ' ';
    }
    void Ensure_Path(TfPt from)
    {
        if (!Has_Path_)
            Move_To(from);
    }
    float H_;
    bool Has_Path_ = false;
};

void Draw_Line(TPath_Ops& d, const TPath_Op& op)
{
    TfPt s = d.Page(op.Pt[0]), e = d.Page(op.Pt[1]);
    switch (op.Line_Mark) {
    case lmSame:
    case lmOn_Other:
    case lmUnder_Other:  // wholly covered: moved over, not drawn
        d.Move_To(e);
        break;
    case lmOverlap_End:
    case lmOverlap_Start: {
        TCut_Split c = Split_Covered_Line(s, e, d.Page(op.Mark_A), d.Page(op.Mark_B));
        if (c.Cut1) {
            d.Line_To(s, c.Mid);
        } else {
            d.Stroke();
            d.Move_To(c.Mid);
        }
        if (c.Cut2) {
            d.Line_To(c.Mid, c.Finish);
        } else {
            d.Stroke();
            d.Move_To(c.Finish);
        }
        break;
    }
    default:
        d.Line_To(s, e);
        break;
    }
}

}  // namespace

std::string PDF_Layer_Ops(const TObj_List& objects, float page_h)
{
    TPath_Ops d(page_h);
    for (const auto& obj : objects) {
        Walk_Ops(obj->Ops, TOp_Walker{[&](const TPath_Op& op) { d.Move_To(d.Page(op.Pt[1])); },
                                      [&](const TPath_Op& op) { Draw_Line(d, op); },
                                      [&](const TPath_Op& op) {
                                          d.Curve_To(d.Page(op.Pt[0]), d.Page(op.Pt[1]), d.Page(op.Pt[2]),
                                                     d.Page(op.Pt[3]));
                                      }});
        d.Stroke();
    }
    return std::move(d.Out);
}

void Write_PDF_Layer(const TPlot_Frame& frame, const TObj_List& objects, TLayer_PDF& doc,
                     const std::string& layer_name, const TSpot_Ink& ink)
{
    if (ink.Name.empty())
        doc.Add_Layer(layer_name, PDF_Layer_Ops(objects, frame.Page_Size.Y));
    else
        doc.Add_Layer(ink.Name, PDF_Layer_Ops(objects, frame.Page_Size.Y), ink);
}

std::string Pdf_Name(const std::string& name)
{
    static const std::string Delimiters = "()<>[]{}/%#";
    std::string out = "/";
    for (unsigned char c : name) {
        if (c < 0x21 || c > 0x7E || Delimiters.find(static_cast<char>(c)) != std::string::npos)
            out += Fmt("#%02X", c);
        else
            out += static_cast<char>(c);
    }
    return out;
}

TLayer_PDF::TLayer_PDF(TfPt page_size) : Page_Size_(page_size) {}

int TLayer_PDF::Add_Layer(const std::string& name, const std::string& ops)
{
    const int n = static_cast<int>(Layers_.size()) + 1;
    // The marked-content section makes the layer switch show and hide the
    // stream; the marker follows it so that it is never the first text.
    // The name is kept to the comment's one line: a line break in it would
    // end the comment and run the rest of the name as drawing operators.
    std::string stream = "/OC /oc" + std::to_string(n) + " BDC\n";
    stream += PDF_Stream_Marker + One_Line_Text(name) + "\n";
    stream += ops;
    stream += "EMC\n";
    Layers_.push_back({name, std::move(stream), {}});
    return n;
}

int TLayer_PDF::Add_Layer(const std::string& name, const std::string& ops, const TSpot_Ink& ink)
{
    const int n = Add_Layer(name, "/CS" + std::to_string(Layers_.size() + 1) + " CS 1 SCN\n" + ops);
    Layers_.back().Ink = ink;
    return n;
}

std::string TLayer_PDF::Bytes(const std::string& date) const
{
    // Objects: 1 catalog, 2 page tree, 3 page, 4 information, then per
    // layer its group (5 + 2i) and its content stream (6 + 2i).
    std::vector<std::string> objs;
    auto Ref = [](int n) { return std::to_string(n) + " 0 R"; };
    std::string groups, props, contents;
    for (size_t i = 0; i < Layers_.size(); ++i) {
        int g = 5 + 2 * static_cast<int>(i);
        groups += (i ? " " : "") + Ref(g);
        props += "/oc" + std::to_string(i + 1) + " " + Ref(g) + " ";
        contents += (i ? " " : "") + Ref(g + 1);
    }

    std::string catalog = "<< /Type /Catalog /Pages 2 0 R";
    if (!Layers_.empty())
        catalog += " /OCProperties << /OCGs [" + groups + "] /D << /Order [" + groups + "] /ON [" + groups +
                   "] /OFF [] >> >>";
    objs.push_back(catalog + " >>");
    objs.push_back("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");

    const std::string box = "[0 0 " + Num(Page_Size_.X) + " " + Num(Page_Size_.Y) + "]";
    std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox " + box + " /CropBox " + box + " /BleedBox " + box +
                       " /TrimBox " + box + " /ArtBox " + box + " /Resources <<";
    if (!Layers_.empty())
        page += " /Properties << " + props + ">>";
    const std::string spaces = Spot_Spaces();
    if (!spaces.empty())
        page += " /ColorSpace << " + spaces + ">>";
    page += " >>";
    if (!Layers_.empty())
        page += " /Contents [" + contents + "]";
    objs.push_back(page + " >>");

    objs.push_back("<< /Creator " + Pdf_Text(PDF_Creator_Text) + " /Producer " + Pdf_Text(PDF_Producer_Text) +
                   " /CreationDate " + Pdf_Text(date) + " /ModDate " + Pdf_Text(date) + " >>");
    for (const TLayer& l : Layers_) {
        objs.push_back("<< /Type /OCG /Name " + Pdf_Text(l.Name) + " >>");
        objs.push_back("<< /Length " + std::to_string(l.Stream.size()) + " >>\nstream\n" + l.Stream +
                       "\nendstream");
    }

    std::string out = "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objs.size(); ++i) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objs[i] + "\nendobj\n";
    }
    const size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objs.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t off : offsets)
        out += Fmt("%010zu 00000 n \n", off);
    out += "trailer\n<< /Size " + std::to_string(objs.size() + 1) + " /Root 1 0 R /Info 4 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
}

std::string TLayer_PDF::Spot_Spaces() const
{
    static const char* const Families[] = {"", "/DeviceGray", "", "/DeviceRGB", "/DeviceCMYK"};
    std::string spaces;
    for (size_t i = 0; i < Layers_.size(); ++i) {
        const TSpot_Ink& ink = Layers_[i].Ink;
        if (ink.Name.empty())
            continue;
        const int n = ink.Components == 1 || ink.Components == 3 ? ink.Components : 4;
        // Tint 0 is no ink (white), tint 1 the alternate colour.
        std::string c0, c1;
        for (int k = 0; k < n; ++k) {
            c0 += (k ? " " : "") + std::string(n == 4 ? "0" : "1");
            c1 += (k ? " " : "") + Num(ink.Alternate[static_cast<size_t>(k)]);
        }
        spaces += "/CS" + std::to_string(i + 1) + " [/Separation " + Pdf_Name(ink.Name) + " " + Families[n] +
                  " << /FunctionType 2 /Domain [0 1] /C0 [" + c0 + "] /C1 [" + c1 + "] /N 1 >>] ";
    }
    return spaces;
}

TError TLayer_PDF::Save(const std::string& path) const
{
    return Write_File(path, Bytes(Pdf_Date(std::time(nullptr))));
}
