// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/page_loader.h"

#include "convert/pipeline.h"
#include "convert/preview_list.h"
#include "convert/reg_marks.h"
#include "convert/script_reader.h"
#include "core/cut_sources.h"
#include "core/text_format.h"
#include "core/time_lap.h"
#include "core/units.h"
#include "pdf/pdf_doc.h"
#include "pdf/pdf_layers.h"
#include "pdf/pdf_page.h"
#include "pdf/thumb_render.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

namespace {

constexpr float Page_Read_Res = 0.2f;  // mm; curve resolution of page reading
constexpr int Thumb_Width = 103;       // pixels; the preview list's thumbnails
// A thumbnail at a ratio above this would cost memory no screen shows.
constexpr double Thumb_Ratio_Max = 4;

std::string Join_Lines(const TStrings& lines)
{
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += '\n';
        out += lines[i];
    }
    return out;
}

int Thumb_Pixels(const TPreview_List& preview)
{
    // Below 1 the list shrinks a thumbnail of the usual width instead.
    const double ratio = std::clamp(preview.Pixel_Ratio(), 1.0, Thumb_Ratio_Max);
    return static_cast<int>(std::lround(Thumb_Width * ratio));
}

// The thumbnails' messages go out as if the loaded document had said them.
void Fill_Preview(TPDF_Doc& doc, TPreview_List& preview, const std::string& file, int selected,
                  TThumb_Result thumbs)
{
    for (const TMsg_Line& m : thumbs.Messages)
        doc.Debug(m.Code, m.Text);
    preview.Clear_All();
    TPreview_Group* group = preview.Add_Group("Preview");
    for (size_t i = 0; i < thumbs.Thumbs.size(); ++i) {
        const int page = static_cast<int>(i) + 1;
        TPreview_Entry* entry = preview.Add_Page(group, &doc, thumbs.Thumbs[i], page, file);
        if (page == selected && entry)
            preview.Set_Selected(entry, true);
    }
    preview.Redraw(0);
}

// Turning and mirroring replace the page inside the loaded document, so a
// page read again would be turned once more. Going back to the document as
// loaded first makes every read start from the page as it is in the file.
void Restore_Loaded_Doc(TPDF_PathCore& core)
{
    if (!core.Doc_Turned || !core.Doc_Bytes || core.Doc_Bytes->empty())
        return;
    TPDF_Doc& doc = *core.Doc();
    const std::string name = doc.FileName;
    if (doc.Load_From_Shared(core.Doc_Bytes))
        doc.FileName = name;
    core.Doc_Turned = false;
}

// Mirroring comes before turning. Returns whether the page was changed.
bool Turn_Page(TPDF_PathCore& core, TPDF_Page& page)
{
    const TCoreOptions& o = core.Options;
    bool changed = false;
    const bool flip_h = o.Has(coLoad_Doc_FlipH), flip_v = o.Has(coLoad_Doc_FlipV);
    if (flip_h || flip_v)
        changed |= page.Flip(flip_h && flip_v ? 3 : flip_v ? 2 : 1);
    if (o.Has(coLoad_Doc_Rot090))
        changed |= page.Rotate(90);
    else if (o.Has(coLoad_Doc_Rot180))
        changed |= page.Rotate(180);
    else if (o.Has(coLoad_Doc_Rot270))
        changed |= page.Rotate(270);
    return changed;
}

// One cut list (a layer, or a spot colour: see core/cut_sources.h) through
// the pipeline. Its script lines are kept in Text
// only when the source is to be printed: on a large page they weigh as
// much as the objects.
void Read_Cut_Layer(TPDF_PathCore& core, TPDF_Page& page, const std::string& layer, TObj_List& list,
                    TReports& figures, TSpot_Ink& ink, bool keep)
{
    figures = {};
    ink = {};
    TStrings lines;
    if (Is_Spot_Source(layer))
        page.Spot_Script(Spot_Of(layer), lines, 72, &ink);
    else
        page.Layer_Script(layer, lines, 72);
    if (!page.Script_Fault.empty())
        core.Note_Page_Fault(page.Script_Fault);
    Keep_Script_Lines(lines);
    if (lines.empty())
        return;
    if (!keep) {
        Run_Pipeline(core, list, Page_Read_Res, std::move(lines));
        figures = core.Reports;
        return;
    }
    Run_Pipeline(core, list, Page_Read_Res, lines);
    figures = core.Reports;
    core.Text.insert(core.Text.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
}

bool Same_Source(const std::string& a, const std::string& b)
{
    if (Is_Spot_Source(a) && Is_Spot_Source(b))
        return Colorant_Key(Spot_Of(a)) == Colorant_Key(Spot_Of(b));
    return a == b;
}

// The source of the perforation or crease list on this page: the one set,
// else the spot colour the table names for the kind if the page paints it.
// A source the half or full cut reads already gives no second list (nor
// does the perforation's for the crease): its paths would be cut twice.
std::string Extra_Source(TPDF_PathCore& core, const std::string& setting, TCut_Kind kind)
{
    std::string source = setting;
    if (source.empty())
        if (const auto spot = Pick_Spot(Page_Colorants(core), core.Spot_Names.Of(kind)))
            source = Spot_Source(*spot);
    if (Same_Source(source, core.Layer_HalfCut) || Same_Source(source, core.Layer_FlexCut))
        return {};
    return source;
}

std::string Page_Size_Text(TfPt size)
{
    return "Page : " + Fmt("%4.2f", Pt_To_Mm(size.X)) + "x" + Fmt("%4.2f", Pt_To_Mm(size.Y)) + "mm " + "(" +
           std::to_string(Round_Even(size.X)) + "x" + std::to_string(Round_Even(size.Y)) + "pt)";
}

}  // namespace

bool Load_Doc(TPDF_PathCore& core, const std::string& file, TPreview_List* preview, bool with_full_cut,
              int first_page)
{
    core.Load_Error = {};
    // Folders and devices count as missing: only a file can be a document.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        core.Load_Error = {TError_Kind::Not_Found, "file not found", file};
        return false;
    }
    if (!std::filesystem::is_regular_file(file, ec)) {
        core.Load_Error = {TError_Kind::Not_A_File, "not a file", file};
        return false;
    }

    TTime_Lap total, doc_lap;
    total.Lap_Start();
    doc_lap.Lap_Start();
    TPDF_Doc& doc = *core.Doc();
    std::shared_ptr<const std::vector<unsigned char>> bytes;
    if (!doc.Load_From_File(file, &bytes)) {
        core.Load_Error = doc.Load_Error();
        return false;
    }
    const float doc_ms = doc_lap.Lap_Ms();
    if (preview)
        preview->Clear_All();
    core.Plts_Clear();
    core.Doc_Bytes = std::move(bytes);
    core.Doc_Turned = false;

    bool result = false;
    const int count = doc.PageCount();
    if (first_page < 1 || first_page > count) {
        core.Load_Error = {TError_Kind::No_Such_Page,
                           "no page " + std::to_string(first_page) + " (it has " + std::to_string(count) +
                               (count == 1 ? " page)" : " pages)"),
                           file};
        return false;
    }
    if (count > 0) {
        // The thumbnails are drawn while the page is read.
        std::optional<TThumb_Render> thumbs;
        if (preview)
            thumbs.emplace(core.Doc_Bytes, count, Thumb_Pixels(*preview), doc.Page()->Render_Box);
        TTime_Lap page_lap;
        page_lap.Lap_Start();
        result = Load_Page(core, first_page, with_full_cut);
        const float page_ms = page_lap.Lap_Ms();
        if (thumbs)
            Fill_Preview(doc, *preview, file, first_page, thumbs->Take());
        const float total_ms = total.Lap_Ms();
        core.Debug_Msg(">> Loading : " + Ms_Text(total_ms) + "ms " + "(Doc : " + Ms_Text(doc_ms) + "ms, " +
                       "Page :" + Ms_Text(page_ms) + "ms)");
    }
    return result;
}

bool Load_Page(TPDF_PathCore& core, int n, bool with_full_cut)
{
    Restore_Loaded_Doc(core);
    TPDF_Doc& doc = *core.Doc();
    doc.Select_Page(n);
    TPDF_Page& page = *doc.Page();
    if (Turn_Page(core, page))
        core.Doc_Turned = true;

    core.Objs_Clear_All();
    core.Page_Faults.clear();
    core.Colorants.reset();
    page.Layers()->Reset_Visible();

    TTime_Lap lap;
    lap.Lap_Start();
    Read_Reg_Marks(core, core.Regs_, core.Reg);
    core.Debug_Msg(">> Loading Page - Read Reg. Maker : " + Ms_Text(lap.Lap_Ms()) + "ms");

    if (core.OnPageLayer)
        core.OnPageLayer(&page);

    lap.Lap_Start();
    Build_Page_Objs(core, with_full_cut);
    core.Debug_Msg(">> Loading Page - Build Objs : " + Ms_Text(lap.Lap_Ms()) + "ms");

    Drop_Page_Frames(core, core.ObjHs_);
    for (const std::string& fault : core.Page_Faults)
        core.Debug_Msg(mcWarn, "page " + std::to_string(n) + " not read in full (" + fault + ")");
    if (core.OnPage)
        core.OnPage(&page);
    return !core.ObjHs_.empty() || !core.ObjFs_.empty() || !core.ObjPs_.empty() || !core.ObjCs_.empty();
}

void Build_Page_Objs(TPDF_PathCore& core, bool with_full_cut)
{
    TPDF_Page& page = *core.Doc()->Page();
    core.Page_Size = page.Get_Size();
    core.Debug_Msg("");
    core.Debug_Msg(Page_Size_Text(core.Page_Size));

    const bool source = core.Options.Has(coLoad_Prn_Source);
    core.Text.clear();
    if (source) {
        page.Page_Source(core.Text);
        core.Debug_Msg(Join_Lines(core.Text));
    }
    core.Text.clear();

    core.Full_Reports = {};
    core.Full_Ink = {};
    Read_Cut_Layer(core, page, core.Layer_HalfCut, core.ObjHs_, core.Half_Reports, core.Half_Ink, source);
    if (with_full_cut)
        Read_Cut_Layer(core, page, core.Layer_FlexCut, core.ObjFs_, core.Full_Reports, core.Full_Ink, source);
    core.Perf_Source = Extra_Source(core, core.Layer_PerfCut, ckPerforation);
    core.Crease_Source = Extra_Source(core, core.Layer_Crease, ckCrease);
    if (Same_Source(core.Crease_Source, core.Perf_Source))
        core.Crease_Source.clear();
    core.Perf_Reports = core.Crease_Reports = {};
    core.Perf_Ink = core.Crease_Ink = {};
    if (!core.Perf_Source.empty())
        Read_Cut_Layer(core, page, core.Perf_Source, core.ObjPs_, core.Perf_Reports, core.Perf_Ink, source);
    if (!core.Crease_Source.empty())
        Read_Cut_Layer(core, page, core.Crease_Source, core.ObjCs_, core.Crease_Reports, core.Crease_Ink, source);
    if (source)
        core.Debug_Msg(Join_Lines(core.Text));
}

const TStrings& Page_Colorants(TPDF_PathCore& core)
{
    if (!core.Colorants)
        core.Colorants = core.Doc()->Page()->Spot_Colorants();
    return *core.Colorants;
}

bool Source_On_Page(TPDF_PathCore& core, const std::string& source)
{
    if (!Is_Spot_Source(source))
        return core.Doc()->Page()->Layers()->Exists(source);
    const std::string key = Colorant_Key(Spot_Of(source));
    const TStrings& colorants = Page_Colorants(core);
    return std::any_of(colorants.begin(), colorants.end(), [&](const std::string& c) { return Colorant_Key(c) == key; });
}

void Drop_Page_Frames(TPDF_PathCore& core, TObj_List& list)
{
    const TfPt size = core.Page_Size;
    if (size.X == 0 || size.Y == 0)
        return;
    const TfRect page{0, 0, size.X, size.Y};
    std::erase_if(list, [&](const std::unique_ptr<TPath_Obj>& obj) { return Rect_Encloses(obj->Box, page); });
}
