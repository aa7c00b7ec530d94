// SPDX-License-Identifier: AGPL-3.0-or-later
#include "pdf/pdf_page.h"

#include "pdf/page_paths.h"
#include "pdf/pdf_doc.h"
#include "pdf/pdf_layers.h"
#include "pdf/pdf_lib.h"

#include <algorithm>

TPage_Box* TPage_Info::Box(int type)
{
    switch (type) {
    case pbMediaBox: return &MediaBox;
    case pbCropBox: return &CropBox;
    case pbBleedBox: return &BleedBox;
    case pbTrimBox: return &TrimBox;
    case pbArtBox: return &ArtBox;
    default: return nullptr;
    }
}

const TPage_Box* TPage_Info::Box(int type) const
{
    return const_cast<TPage_Info*>(this)->Box(type);
}

namespace {

// Calls line(start, length) for each line of text in order.
template <class F>
void For_Each_Line(const std::string& text, bool keep_empty, F&& line)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        if (keep_empty || i > start)
            line(start, i - start);
        start = i + 1;
    }
    if (start < text.size())
        line(start, text.size() - start);
}

}  // namespace

std::vector<std::string> Split_Text_Lines(const std::string& text, bool keep_empty)
{
    // Counted first: a large page's script has a million lines, and a list
    // grown by doubling would hold up to twice the room it needs.
    std::size_t count = 0;
    For_Each_Line(text, keep_empty, [&](std::size_t, std::size_t) { ++count; });
    std::vector<std::string> lines;
    lines.reserve(count);
    For_Each_Line(text, keep_empty, [&](std::size_t start, std::size_t n) { lines.push_back(text.substr(start, n)); });
    return lines;
}

TPDF_Page::TPDF_Page(TPDF_Doc* doc) : Doc_(doc), Layers_(std::make_unique<TPDF_Layers>(this)) {}

TPDF_Page::~TPDF_Page() = default;

bool TPDF_Page::Selected() const
{
    return Doc_->Comp()->Select_Doc(Doc_);
}

int TPDF_Page::Page_No() const
{
    if (!Selected())
        return 1;
    int n = Doc_->Lib()->Selected_Page();
    return n > 0 ? n : 1;
}

TfPt TPDF_Page::Get_Size() const
{
    if (!Selected())
        return {595.2756f, 841.8898f};
    double w = 0, h = 0;
    fz_matrix m;
    if (!Doc_->Lib()->Page_View(w, h, m))
        return Media_Size();
    return {float(w), float(h)};
}

TfPt TPDF_Page::Media_Size() const
{
    if (!Selected())
        return {595.2756f, 841.8898f};
    return {float(Doc_->Lib()->Page_Width()), float(Doc_->Lib()->Page_Height())};
}

void TPDF_Page::Set_Size(TfPt size)
{
    if (Selected())
        Doc_->Lib()->Set_Page_Dimensions(size.X, size.Y);
}

TPage_Box TPDF_Page::Get_Box(int type) const
{
    TPage_Box box;
    if (type < pbMediaBox || type > pbArtBox || !Selected())
        return box;
    TPDF_Lib* lib = Doc_->Lib();
    box.Present = lib->Has_Page_Box(type) == 1;
    box.Left = float(lib->Get_Page_Box(type, 0));
    box.Top = float(lib->Get_Page_Box(type, 1));
    box.Width = float(lib->Get_Page_Box(type, 2));
    box.Height = float(lib->Get_Page_Box(type, 3));
    return box;
}

bool TPDF_Page::Set_Box(int type, const TPage_Box& box)
{
    if (type < pbMediaBox || type > pbArtBox || !Selected())
        return false;
    if (!box.Present)
        return Doc_->Lib()->Clear_Page_Box(type) == 1;
    return Doc_->Lib()->Set_Page_Box(type, box.Left, box.Top, box.Width, box.Height) == 1;
}

void TPDF_Page::Set_Whole_Page_Boxes(TfPt size)
{
    for (int type = pbMediaBox; type <= pbArtBox; ++type)
        Set_Box(type, {true, 0, size.Y, size.X, size.Y});
}

TPage_Info TPDF_Page::Get_Page_Info() const
{
    TPage_Info info;
    info.Size = Media_Size();
    info.Box_Type = Render_Box;
    for (int type = pbMediaBox; type <= pbArtBox; ++type)
        *info.Box(type) = Get_Box(type);
    info.Left = 0;
    info.Top = 0;
    info.Width = info.Size.X;
    info.Height = info.Size.Y;
    if (const TPage_Box* b = info.Box(info.Box_Type)) {
        info.Left = b->Left;
        info.Top = b->Top;
        info.Width = b->Width;
        info.Height = b->Height;
    }
    return info;
}

bool TPDF_Page::Page_Source(std::vector<std::string>& lines)
{
    if (!Selected())
        return false;
    TPDF_Lib* lib = Doc_->Lib();
    int count = lib->Content_Stream_Count();
    for (int i = 1; i <= count; ++i) {
        lib->Select_Content_Stream(i);
        for (std::string& line : Split_Text_Lines(lib->Get_Content_Stream(), true))
            lines.push_back(std::move(line));
    }
    return lines.size() > 1;
}

bool TPDF_Page::Render(TBitmap32& bitmap, int width)
{
    if (!Selected())
        return false;
    // The crop box is what the library renders; showing another box means
    // making it the crop box for the time being. The crop box itself is the
    // page as a viewer shows it, the frame every path of ours is read in.
    const bool other_box = Render_Box != pbCropBox;
    const TPage_Box saved = Get_Box(pbCropBox);
    if (other_box)
        Set_Box(pbCropBox, Get_Box(Render_Box));
    const TfPt seen = Get_Size();
    double dpi = 72;
    if (width > 0 && seen.X > 0)
        dpi = width * 72.0 / seen.X;
    if (!(dpi > 0))
        dpi = 72;
    bool ok = Doc_->Lib()->Render_Page_To_Bitmap(dpi, Page_No(), bitmap) == 1;
    if (ok && seen.X > 0)
        Scale = {bitmap.Width / seen.X, bitmap.Width / seen.X};
    Doc_->Comp()->Drawing_Progress(Doc_, 0);
    if (other_box)
        Set_Box(pbCropBox, saved);
    return ok;
}

bool TPDF_Page::Spot_Script(const std::string& colorant, std::vector<std::string>& lines, float dpi, TSpot_Ink* ink)
{
    lines.clear();
    Script_Fault.clear();
    if (!Selected())
        return false;
    Layers_->Reset_Visible();
    TSpot_Pick pick;
    pick.Key = Colorant_Key(colorant);
    pick.Ink = ink;
    std::string text = Doc_->Lib()->Render_Page_Spot_To_Text(dpi, Page_No(), pick);
    Script_Fault = Doc_->Lib()->Last_Text_Fault();
    lines = Split_Text_Lines(text, false);
    Doc_->Comp()->Drawing_Progress(Doc_, 0);
    return true;
}

std::vector<std::string> TPDF_Page::Spot_Colorants(std::vector<std::string>* hidden_only)
{
    std::vector<std::string> shown;
    if (hidden_only)
        hidden_only->clear();
    if (!Selected() || !Doc_->Lib()->Page_May_Paint_Spot(Page_No()))
        return shown;
    TSpot_Pick pick;
    pick.Seen = &shown;
    Layers_->Reset_Visible();
    Doc_->Lib()->Render_Page_Spot_To_Text(72, Page_No(), pick);
    if (hidden_only) {
        std::vector<std::string> all;
        pick.Seen = &all;
        for (int i = 0; i < Layers_->Count(); ++i)
            Layers_->Layer_At(i)->Set_Visible(true);
        Doc_->Lib()->Render_Page_Spot_To_Text(72, Page_No(), pick);
        Layers_->Reset_Visible();
        for (const std::string& name : all) {
            const std::string key = Colorant_Key(name);
            if (std::none_of(shown.begin(), shown.end(), [&](const std::string& s) { return Colorant_Key(s) == key; }))
                hidden_only->push_back(name);
        }
    }
    return shown;
}

bool TPDF_Page::Art(const std::function<bool(const std::string& layer)>& is_art, TPage_Path_Sink& sink,
                    TArt_Mask* mask, float mask_dpi, float white_level)
{
    Script_Fault.clear();
    if (!Selected())
        return false;
    for (int i = 0; i < Layers_->Count(); ++i) {
        TPDF_Layer* layer = Layers_->Layer_At(i);
        layer->Set_Visible(!Is_QR_Layer_Name(layer->Layer_Name) && is_art(layer->Layer_Name));
    }
    TPDF_Lib* lib = Doc_->Lib();
    bool ok = lib->Walk_Page(Page_No(), sink);
    Script_Fault = lib->Last_Text_Fault();
    if (ok && mask) {
        ok = lib->Page_Raster_Art(Page_No(), mask_dpi, white_level, *mask);
        Script_Fault = lib->Last_Text_Fault();
    }
    Layers_->Reset_Visible();
    Doc_->Comp()->Drawing_Progress(Doc_, 0);
    return ok;
}

bool TPDF_Page::Layer_Script(const std::string& name, std::vector<std::string>& lines, float dpi)
{
    lines.clear();
    Script_Fault.clear();
    if (!Selected() || !Layers_->Exists(name))
        return false;
    std::string wanted = Upper_Utf8(name);
    for (int i = 0; i < Layers_->Count(); ++i) {
        TPDF_Layer* layer = Layers_->Layer_At(i);
        layer->Set_Visible(Upper_Utf8(layer->Layer_Name) == wanted);
    }
    std::string text = Doc_->Lib()->Render_Page_To_Text(dpi, Page_No(), roHTML5);
    Script_Fault = Doc_->Lib()->Last_Text_Fault();
    // The script grew by doubling: up to half its room is empty, and on a
    // large page it is tens of MB held while the lines are made from it.
    text.shrink_to_fit();
    lines = Split_Text_Lines(text, false);
    Doc_->Comp()->Drawing_Progress(Doc_, 0);
    return true;
}
