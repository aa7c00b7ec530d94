// Shared pieces of the page loading tests: a temporary folder for the
// generated documents, a recording preview list, and page builders in
// millimetres with y measured from the top as on screen.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/path_core.h"
#include "convert/preview_list.h"
#include "core/units.h"
#include "support/pdf_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

// The preview list's handles as this test program defines them.
class TPreview_Group {};
class TPreview_Entry {
public:
    int Page = 0;
    int Thumb_Width = 0, Thumb_Height = 0;
    bool Selected = false;
};

namespace loading {

// A folder of its own under the system's temporary folder, removed again.
class TTemp_Dir {
public:
    TTemp_Dir()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "vantrel_load_XXXXXX").string();
        if (::mkdtemp(tmpl.data()))
            Path_ = tmpl;
    }
    ~TTemp_Dir()
    {
        std::error_code ec;
        if (!Path_.empty())
            std::filesystem::remove_all(Path_, ec);
    }
    TTemp_Dir(const TTemp_Dir&) = delete;
    TTemp_Dir& operator=(const TTemp_Dir&) = delete;
    std::string File(const std::string& name) const { return (std::filesystem::path(Path_) / name).string(); }

private:
    std::string Path_;
};

// Records what the loader asks of the preview list.
class TRecording_Preview : public TPreview_List {
public:
    std::vector<std::string> Calls;
    std::vector<std::unique_ptr<TPreview_Entry>> Entries;
    std::vector<std::unique_ptr<TPreview_Group>> Groups;
    double Ratio = 1;  // of the screen the list is on

    double Pixel_Ratio() const override { return Ratio; }
    void Clear_All() override
    {
        Calls.push_back("Clear_All");
        Entries.clear();
        Groups.clear();
    }
    TPreview_Group* Add_Group(const std::string& title) override
    {
        Calls.push_back("Add_Group " + title);
        Groups.push_back(std::make_unique<TPreview_Group>());
        return Groups.back().get();
    }
    TPreview_Entry* Add_Page(TPreview_Group* group, TPDF_Doc*, const TBitmap32& image, int page_no,
                             const std::string&) override
    {
        Calls.push_back("Add_Page " + std::to_string(page_no));
        if (!group)
            return nullptr;
        auto e = std::make_unique<TPreview_Entry>();
        e->Page = page_no;
        e->Thumb_Width = image.Width;
        e->Thumb_Height = image.Height;
        Entries.push_back(std::move(e));
        return Entries.back().get();
    }
    void Set_Selected(TPreview_Entry* entry, bool selected) override { entry->Selected = selected; }
    void Redraw(int how) override { Calls.push_back("Redraw " + std::to_string(how)); }
};

// A page of w x h mm; boxes are given from the top-left corner in mm.
struct TMm_Page {
    TFix_Page& Page;
    float H_Pt;

    TMm_Page(TPDF_Fixture& pdf, float w_mm, float h_mm)
        : Page(pdf.Add_Page(Mm_To_Pt(w_mm), Mm_To_Pt(h_mm))), H_Pt(Mm_To_Pt(h_mm))
    {
    }
    // A box in page user space from its top-left corner and size in mm.
    TFix_Content& Box(TFix_Content& c, float x_mm, float y_mm, float w_mm, float h_mm) const
    {
        return c.Rect(Mm_To_Pt(x_mm), H_Pt - Mm_To_Pt(y_mm + h_mm), Mm_To_Pt(w_mm), Mm_To_Pt(h_mm));
    }
};

// Paints a filled black square mark of size mm at (x, y) mm.
inline TFix_Content& Mark(const TMm_Page& p, TFix_Content& c, float x_mm, float y_mm, float size_mm)
{
    c.Fill_Rgb(0, 0, 0);
    return p.Box(c, x_mm, y_mm, size_mm, size_mm).Fill();
}

// Strokes the outline of a box.
inline TFix_Content& Cut_Box(const TMm_Page& p, TFix_Content& c, float x_mm, float y_mm, float w_mm, float h_mm)
{
    c.Stroke_Rgb(1, 0, 0);
    return p.Box(c, x_mm, y_mm, w_mm, h_mm).Stroke();
}

}  // namespace loading
