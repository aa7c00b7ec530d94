// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/blank_gap_style.h"

#include <QApplication>
#include <QPainter>
#include <QVariant>
#include <QWidget>

namespace {

constexpr const char* Extra_Property = "vantrel_blank_extra";

}  // namespace

std::pair<int, int> Blank_Run(const QString& text)
{
    int best = 0, best_len = 0;
    for (int i = 0; i < text.size();) {
        if (text[i] != ' ') {
            ++i;
            continue;
        }
        int j = i;
        while (j < text.size() && text[j] == ' ')
            ++j;
        if (j - i > best_len)
            best = i, best_len = j - i;
        i = j;
    }
    return {best, best_len};
}

int Blank_Extra(const QWidget* control) { return control->property(Extra_Property).toInt(); }

void Set_Blank_Extra(QWidget* control, int pixels)
{
    control->setProperty(Extra_Property, pixels);
    if (!dynamic_cast<TBlank_Gap_Style*>(control->style())) {
        // One style for all captions, owned by the application.
        static TBlank_Gap_Style* style = [] {
            auto* s = new TBlank_Gap_Style;
            s->setParent(qApp);
            return s;
        }();
        control->setStyle(style);
    }
    control->update();
}

// The base style of the application at the time: the captions look like
// every other control.
TBlank_Gap_Style::TBlank_Gap_Style() : QProxyStyle(QApplication::style()->name()) {}

void TBlank_Gap_Style::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal,
                                    bool enabled, const QString& text, QPalette::ColorRole role) const
{
    // A widget's painter paints on the widget itself: that is the caption.
    const auto* control = dynamic_cast<const QWidget*>(painter->device());
    const int extra = control ? Blank_Extra(control) : 0;
    const auto [start, len] = Blank_Run(text);
    if (extra <= 0 || len == 0 || !(flags & Qt::AlignLeft)) {
        QProxyStyle::drawItemText(painter, rect, flags, pal, enabled, text, role);
        return;
    }
    // The text up to the end of the run where it would be, the rest moved
    // right by extra.
    const QString head = text.left(start + len);
    QRect tail = rect;
    tail.setLeft(rect.left() + painter->fontMetrics().horizontalAdvance(head) + extra);
    QProxyStyle::drawItemText(painter, rect, flags, pal, enabled, head, role);
    QProxyStyle::drawItemText(painter, tail, flags, pal, enabled, text.mid(start + len), role);
}
