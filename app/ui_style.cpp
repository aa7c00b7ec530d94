// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/ui_style.h"

#include <QPalette>
#include <QStringList>
#include <QWidget>

QColor Qt_Color(TColor c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

TColor To_TColor(const QColor& c)
{
    return TColor(c.red()) | (TColor(c.green()) << 8) | (TColor(c.blue()) << 16);
}

void Set_Colors(QWidget* widget, const QColor& back, const QColor& text)
{
    QPalette pal = widget->palette();
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        pal.setColor(role, back);
    if (text.isValid())
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            pal.setColor(role, text);
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

QFont Ui_Font(int pixel_size, bool bold)
{
    QFont f;
    f.setFamilies(QStringList{QString::fromUtf8("맑은 고딕"), "Malgun Gothic", "Noto Sans CJK KR", "Noto Sans KR",
                              "NanumGothic", "Source Han Sans KR", "DejaVu Sans"});
    f.setPixelSize(pixel_size);
    f.setBold(bold);
    return f;
}

QFont Title_Font()
{
    QFont f;
    f.setFamilies(QStringList{"Arial", "Liberation Sans", "Noto Sans", "DejaVu Sans"});
    f.setPixelSize(16);
    f.setBold(true);
    return f;
}
