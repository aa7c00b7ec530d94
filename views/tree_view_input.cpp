// SPDX-License-Identifier: AGPL-3.0-or-later
// Mouse, keys, focus, size and the render-request timer of the preview list.
#include "views/arrow_keys.h"
#include "views/tree_images.h"
#include "views/tree_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

using M = TTree_Metrics;

namespace {

const char* Hit_Name(int kind)
{
    switch (kind) {
    case hkFolding: return "Folding";
    case hkTitle: return "Title";
    case hkPage: return "Page";
    case hkPage_Thumb: return "Page_Thumb";
    case hkScroll: return "Scroll";
    default: return nullptr;
    }
}

}  // namespace

void TPDF_TreeView::Debug(const std::string& msg) const
{
    if (OnDebug)
        OnDebug(msg);
}

void TPDF_TreeView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const QPoint pt = event->position().toPoint();
    const bool left = event->button() == Qt::LeftButton;
    Down_ = true;
    Down_Pt_ = Cur_Pt_ = pt;
    Down_Offset_ = Offset_;
    const TTree_Hit hit = Hit_Test(pt);
    Down_Kind_ = hit.Kind;
    if (const char* name = Hit_Name(hit.Kind))
        Debug(name);
    switch (hit.Kind) {
    case hkFolding:
        hit.Group->Folded = !hit.Group->Folded;
        Down_ = false;
        break;
    case hkTitle:
        if (left) {
            hit.Group->Folded = !hit.Group->Folded;
            Down_ = false;
        }
        break;
    case hkPage_Thumb:
        if (left) {
            Clear_Selection();
            hit.Page->Selected = true;
            Down_ = false;
            Redraw(1);
            if (OnSelect)
                OnSelect(*hit.Page);
        }
        break;
    case hkScroll:
        Scroll_.Mouse_Down(pt);
        break;
    default:
        break;
    }
    Redraw(0);
}

void TPDF_TreeView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    Cur_Pt_ = pt;
    const int kind = Hit_Test(pt).Kind;
    if (kind == hkFolding || kind == hkTitle || kind == hkPage_Thumb || kind == hkScroll)
        setCursor(Cur_Default_Black32());
    else
        unsetCursor();
    if (!Down_)
        return;
    Tick_ = M::Ticks_Drag;
    if (Down_Kind_ == hkScroll)
        Scroll_.Mouse_Move(pt);
    Redraw(0);
}

void TPDF_TreeView::mouseReleaseEvent(QMouseEvent* event)
{
    Down_ = false;
    Scroll_.Mouse_Up(event->position().toPoint());
    Redraw(0);
}

void TPDF_TreeView::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        event->ignore();
        return;
    }
    event->accept();
    Scroll_.Wheel(delta);
}

// Qt also sends resize events without a change (a hidden control being
// grabbed gets one each time); only a real change needs a new layout.
void TPDF_TreeView::resizeEvent(QResizeEvent*)
{
    const int w = View_W_, h = View_H_;
    Resize_Bitmap();
    if (w != View_W_ || h != View_H_)
        Redraw(0);
}

void TPDF_TreeView::keyPressEvent(QKeyEvent* event)
{
    // Up and Left go to the previous page, Down and Right to the next.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier)
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left: Select_Step(-1); break;
        case Qt::Key_Down:
        case Qt::Key_Right: Select_Step(1); break;
        default: break;
        }
    if (!Keep_Arrow_Key(event))
        QWidget::keyPressEvent(event);
}

bool TPDF_TreeView::Select_Step(int step)
{
    std::vector<TPageObj*> pages;
    int at = -1;
    for (const auto& group : Groups_)
        if (!group->Folded)
            for (const auto& page : group->Pages) {
                if (page->Selected && at < 0)
                    at = static_cast<int>(pages.size());
                pages.push_back(page.get());
            }
    const int to = at < 0 ? (step > 0 ? 0 : static_cast<int>(pages.size()) - 1) : at + step;
    if (pages.empty() || to < 0 || to >= static_cast<int>(pages.size()) || to == at)
        return false;
    TPageObj& page = *pages[to];
    Clear_Selection();
    page.Selected = true;
    // Rows are laid out at paint time; lay out now to find the new row.
    Update_Bitmap();
    if (page.Row.top() < Offset_)
        Scroll_To(page.Row.top());
    else if (page.Row.bottom() >= Offset_ + View_H_)
        Scroll_To(page.Row.bottom() + 1 - View_H_);
    Redraw(1);
    if (OnSelect)
        OnSelect(page);
    return true;
}

void TPDF_TreeView::focusInEvent(QFocusEvent*)
{
    Focused_ = true;
    update();
}

void TPDF_TreeView::focusOutEvent(QFocusEvent*)
{
    Focused_ = false;
    update();
}

// About half a second after the last layout or paint, the owner is asked
// once for the thumbnails of the visible entries that have none. With
// nothing left to ask for the timer rests until the next layout starts it.
void TPDF_TreeView::Timer_Tick()
{
    ++Tick_;
    if (Requested_ || !OnRenderNeed || Pages_Visible_.empty()) {
        Timer_.stop();
        return;
    }
    if (Tick_ > M::Ticks_Before_Request) {
        Requested_ = true;
        OnRenderNeed(Pages_Visible_);
    }
}
