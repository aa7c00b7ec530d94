// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/form_splash.h"

#include "app/splash_picture.h"
#include "app/version_text.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>

TForm_Splash::TForm_Splash(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("Form_Splash");
    setWindowTitle("Splash");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowOpacity(245.0 / 255.0);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    Img_Splash_ = new QLabel(this);
    Img_Splash_->setObjectName("Img_Splash");
    Img_Splash_->setPixmap(Splash_Picture(QString::fromStdString(Program_Version_Text())));
    Img_Splash_->setGeometry(0, 0, Splash_W, Splash_H);
    Img_Splash_->installEventFilter(this);
    setFixedSize(Splash_W, Splash_H);

    Timer_.setInterval(1000);
    connect(&Timer_, &QTimer::timeout, this, &TForm_Splash::Timer_Tick);
    Timer_.start();
}

void TForm_Splash::Timer_Tick()
{
    ++Counter_;
    if (Counter_ > 2) {
        Timer_.stop();
        close();
    }
}

bool TForm_Splash::eventFilter(QObject* watched, QEvent* event)
{
    // A click only shortens the wait to the next tick.
    if (watched == Img_Splash_ && event->type() == QEvent::MouseButtonPress)
        Counter_ = 3;
    return QWidget::eventFilter(watched, event);
}

void TForm_Splash::showEvent(QShowEvent* event)
{
    if (QWidget* owner = parentWidget()) {
        const QRect o = owner->frameGeometry();
        move(o.center() - QPoint(width() / 2, height() / 2));
    }
    QWidget::showEvent(event);
}
