// The page preview list as the document loader sees it: the desktop
// program's thumbnail control implements it, the command line passes none.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/bitmap32.h"

#include <string>

class TPDF_Doc;

// Handles the list hands out; the list owns what they point at and keeps
// them until Clear_All. Each implementation defines the two classes.
class TPreview_Group;
class TPreview_Entry;

class TPreview_List {
public:
    virtual ~TPreview_List() = default;

    // Removes every group with its pages.
    virtual void Clear_All() = 0;
    // The first group titled title, or a new one appended.
    virtual TPreview_Group* Add_Group(const std::string& title) = 0;
    // A new entry for page page_no of doc, with a copy of image (an empty
    // bitmap stands for "no thumbnail"); null when group is null.
    virtual TPreview_Entry* Add_Page(TPreview_Group* group, TPDF_Doc* doc, const TBitmap32& image, int page_no,
                                     const std::string& file_name) = 0;
    virtual void Set_Selected(TPreview_Entry* entry, bool selected) = 0;
    // how = 0: repaint when convenient; 1: at once.
    virtual void Redraw(int how) = 0;
    // Device pixels per pixel of the list: thumbnails are rendered this
    // much larger so that they stay sharp on a high-DPI screen.
    virtual double Pixel_Ratio() const { return 1.0; }
};
