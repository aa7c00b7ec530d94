// SPDX-License-Identifier: AGPL-3.0-or-later
// The page preview list: page thumbnails under foldable group headers,
// painted into an off-screen bitmap, with the program's own scroll bar.
// A click on a thumbnail selects its page and fires OnSelect.
#pragma once

#include "core/geometry.h"
#include "convert/preview_list.h"
#include "views/scroll_bar.h"
#include "views/tree_objs.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// What a point of the list lies on.
enum THit_Kind : int {
    hkNone = 0,
    hkFolding = 1,     // a group's folding icon band
    hkTitle = 2,       // a group's title band
    hkPage = 3,        // an entry, beside its thumbnail
    hkPage_Thumb = 4,  // an entry's thumbnail
    hkScroll = 5,      // the scroll bar zone
};

struct TTree_Hit {
    int Kind = hkNone;
    TGroupObj* Group = nullptr;  // kinds 1 and 2
    TPageObj* Page = nullptr;    // kinds 3 and 4
};

// Layout of the list, pixels.
struct TTree_Metrics {
    static constexpr int Header_H = 32;
    static constexpr int Entry_H = 115;
    static constexpr int Group_Gap = 12;      // after an open group's last entry
    static constexpr int Fold_X = 15, Fold_Right = 32, Band_Y = 20;
    static constexpr int Title_X = 32, Title_Y = 16, Title_Px = 14;
    static constexpr int Number_X = 15, Number_Y = 12, Number_Px = 12;
    static constexpr int Thumb_X = 32, Thumb_Y = 12, Thumb_W_Less = 49, Thumb_H = 103;
    static constexpr int Scroll_Zone = 16;    // hit zone at the right edge
    static constexpr int Scroll_W = 12;       // the bar drawn there
    static constexpr int Bitmap_Min = 60, Bitmap_Max = 10000;
    static constexpr int Default_Opacity = 64;  // of 255, the default picture
    static constexpr TColor Frame_Color = 0xCCCCCC;
    static constexpr TColor Frame_Selected_Color = 0xE0A06A;
    static constexpr TColor Back_Color = 14803425;
    static constexpr int Timer_Ms = 100;
    static constexpr int Ticks_Before_Request = 4;  // a request follows when the count exceeds this
    static constexpr int Ticks_Drag = -10;          // a drag postpones the request
};

class TPDF_TreeView : public QWidget, public TPreview_List {
    Q_OBJECT

public:
    using TOnDebug = std::function<void(const std::string& msg)>;
    using TOnSelect = std::function<void(TPageObj& page)>;
    using TOnRenderNeed = std::function<void(std::vector<TPageObj*>& pages)>;

    explicit TPDF_TreeView(QWidget* parent = nullptr);
    ~TPDF_TreeView() override;

    // The preview list of the document loader.
    void Clear_All() override;
    TGroupObj* Add_Group(const std::string& title) override;
    TPageObj* Add_Page(TGroupObj* group, TPDF_Doc* doc, const TBitmap32& image, int page_no,
                       const std::string& file_name) override;
    void Set_Selected(TPageObj* entry, bool selected) override;
    void Redraw(int how) override;
    // Device pixel ratio the list draws at; 0 (the default) follows the
    // screen. The bitmap has that many device pixels per list pixel.
    double Pixel_Ratio() const override;
    void Set_Pixel_Ratio(double ratio);

    // A null image stands for "no thumbnail".
    TPageObj* Add_Page(TGroupObj* group, TPDF_Doc* doc, const QImage& image, int page_no,
                       const std::string& file_name);
    void Reset();
    void Clear_Selection();
    // Selects the page step entries after (or before, step < 0) the
    // selected one across the unfolded groups, scrolls it into view and
    // fires OnSelect; false when there is no such page.
    bool Select_Step(int step);

    // Background of the list (TColor).
    TColor Color() const { return Color_; }
    void Set_Color(TColor c);

    // Entries laid out as visible that still show the default picture.
    const std::vector<TPageObj*>& PagesVisible() const { return Pages_Visible_; }
    const std::vector<std::unique_ptr<TGroupObj>>& Groups() const { return Groups_; }

    // Lays out and draws the bitmap now when it is dirty (painting does the
    // same); exposed so that owners and tests need no visible window.
    void Update_Bitmap();
    // View_W x View_H list pixels at Pixel_Ratio device pixels each.
    const QImage& Bitmap() const { return Bitmap_; }
    int Content_H() const { return Content_H_; }
    int Offset() const { return Offset_; }
    int View_W() const { return View_W_; }
    int View_H() const { return View_H_; }
    bool Focused() const { return Focused_; }
    bool Scroll_Shown() const { return Content_H_ > View_H_; }

    // Point in control pixels; uses the boxes of the last layout and drawing.
    TTree_Hit Hit_Test(QPoint p) const;

    TOnDebug OnDebug;
    TOnSelect OnSelect;
    TOnRenderNeed OnRenderNeed;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Resize_Bitmap();
    void Layout();
    void Draw();
    void Draw_Header(QPainter& p, TGroupObj& group);
    void Draw_Entry(QPainter& p, TPageObj& page);
    void Layout_Scroll_Bar();
    void Scroll_To(int pos);
    void Timer_Tick();
    void Debug(const std::string& msg) const;
    QRect Visible() const { return QRect(0, Offset_, View_W_, View_H_); }

    std::vector<std::unique_ptr<TGroupObj>> Groups_;
    std::vector<TPageObj*> Pages_Visible_;
    TColor Color_ = TTree_Metrics::Back_Color;
    double Ratio_ = 0;  // 0: the screen's
    bool Focused_ = false;
    bool Dirty_ = true;
    int Content_H_ = 0;
    int View_W_ = 0, View_H_ = 0;
    int Offset_ = 0;
    // Mouse state of the current press.
    bool Down_ = false;
    int Down_Kind_ = hkNone;
    QPoint Down_Pt_, Cur_Pt_;
    int Down_Offset_ = 0;
    // Render requests: ticks of Timer_ since the last layout or paint.
    int Tick_ = 0;
    bool Requested_ = false;
    QTimer Timer_;
    TScroll_Bar Scroll_;
    QImage Bitmap_;
};
