// SPDX-License-Identifier: AGPL-3.0-or-later
// Groups and page entries of the page preview list. The list owns them;
// the document loader holds them only as the handles of TPreview_List.
#pragma once

#include <QImage>
#include <QRect>

#include <memory>
#include <string>
#include <vector>

class TPDF_Doc;
class TPreview_Group;

// One page entry.
class TPreview_Entry {
public:
    TPreview_Group* Group = nullptr;
    int Index = 0;          // 1-based place in its group, set by the layout; the number shown
    QRect Row;              // list coordinates
    bool Selected = false;
    bool Shown = false;     // the row meets the visible part of the list (set by the layout)
    TPDF_Doc* Doc = nullptr;
    std::string File_Name;
    int Page_No = 0;
    QRect Thumb;            // the drawn thumbnail, list coordinates; set when drawn
    bool Has_Image = false; // false: Image is a copy of the default preview picture
    QImage Image;
};

// One foldable group header with its entries.
class TPreview_Group {
public:
    std::string Title = "Group";
    bool Folded = false;
    QRect Row;  // list coordinates
    std::vector<std::unique_ptr<TPreview_Entry>> Pages;
};

using TGroupObj = TPreview_Group;
using TPageObj = TPreview_Entry;
