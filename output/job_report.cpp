// SPDX-License-Identifier: AGPL-3.0-or-later
#include "output/job_report.h"

#include "core/one_line_text.h"
#include "core/text_format.h"
#include "core/units.h"
#include "qr/converter/qr_text.h"
#include "output/save_plot.h"
#include "output/writer_common.h"

#include <iconv.h>

namespace {

std::string Mm(float v)
{
    return Fmt("%4.3f", v);
}

std::string Pair(float a, const char* sep, float b)
{
    return "(" + Mm(a) + sep + Mm(b) + ")mm";
}

std::string To_CP949(const std::string& utf8)
{
    iconv_t cd = iconv_open("CP949", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return utf8;
    std::string in = utf8;
    std::string out(in.size() * 2 + 8, '\0');
    char* ip = in.data();
    char* op = out.data();
    size_t il = in.size(), ol = out.size();
    size_t r = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1))
        return utf8;
    out.resize(out.size() - ol);
    return out;
}

}  // namespace

const std::string& Dump_Label_CP949()
{
    static const std::string label = To_CP949("복잡도 ");
    return label;
}

void Write_Report(TPDF_PathCore& core, TStrings& lines)
{
    const TfPt page = Doc_Page_Size(core);
    Write_Report(core.Reg, page, Read_Page_QR(core), lines);
}

void Write_Report(const TReg_Info& reg, TfPt page, const std::string& qr_text, TStrings& lines)
{
    lines.clear();
    // Millimetres first, then the sums, as the report prints them.
    const float ox = Pt_To_Mm(reg.Origin.X), oy = Pt_To_Mm(reg.Origin.Y);
    const float mx = Pt_To_Mm(reg.Mark_Size.X), my = Pt_To_Mm(reg.Mark_Size.Y);
    const float ex = Pt_To_Mm(reg.Extent.X), ey = Pt_To_Mm(reg.Extent.Y);
    const float right = ox + ex + mx, bottom = oy + ey + my;

    lines.push_back("[Document]");
    lines.push_back("   Page WxH   :: " + Pair(Pt_To_Mm(page.X), "x", Pt_To_Mm(page.Y)));
    // The code's text is the customer's: kept to its one line, it cannot
    // add commands to the job that follows.
    lines.push_back("   QRCode     :: " + One_Line_Text(qr_text));
    lines.push_back("");
    lines.push_back("[Mark]");
    lines.push_back("   // Outer Rectangle");
    lines.push_back("   Size :: " + Pair(mx, "x", my));
    lines.push_back("   Area :: (" + Mm(ox) + "," + Mm(oy) + "~" + Mm(right) + "," + Mm(bottom) + ")mm");
    lines.push_back("   LT   :: " + Pair(ox, ",", oy));
    lines.push_back("   RT   :: " + Pair(right, ",", oy));
    lines.push_back("   RB   :: " + Pair(right, ",", bottom));
    lines.push_back("   LB   :: " + Pair(ox, ",", bottom));
    lines.push_back("");
    lines.push_back("[Layer HalfCut]");
    lines.push_back("   Option :: Pressure : 100%");
    lines.push_back("   Option :: Dash(10,5)mm");
}

void Dump_Objs(const TPDF_PathCore&, const TObj_List& list, TStrings& lines)
{
    const std::string& label = Dump_Label_CP949();
    for (size_t i = 0; i < list.size(); ++i) {
        const TPath_Obj& obj = *list[i];
        // Without cut length there is nothing to relate the operations to.
        std::string value = obj.Cut_Len != 0
                                ? Fmt("%1.3f", (obj.Line_Count + obj.Curve_Count) / static_cast<double>(obj.Cut_Len))
                                : "-";
        lines.push_back("Obj #" + Fmt("%03zu", i) + " " + label + value);
    }
}
