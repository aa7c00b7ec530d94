// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/load_progress.h"

#include "core/one_line_text.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QThread>

namespace {

// Often enough for a window that follows its resizes, seldom enough that a
// page of many short steps does not spend its time repainting.
constexpr qint64 Events_Every_Ms = 30;

}  // namespace

TLoad_Progress::TLoad_Progress(QLabel* step, QProgressBar* bar) : Step_(step), Bar_(bar)
{
    // The core tells steps, not how far a step has come: a busy bar.
    Bar_->setRange(0, 0);
    Bar_->setTextVisible(false);
    Step_->hide();
    Bar_->hide();
}

void TLoad_Progress::Begin()
{
    // A load inside a load (the hot folder's file read while a page is
    // read) is kept out by its caller; counted anyway, so the outer one
    // keeps its clock and its indicator.
    if (Depth_++ > 0)
        return;
    Clock_.start();
    Events_Let_ = false;
    Step_->clear();
}

void TLoad_Progress::End()
{
    if (Depth_ == 0 || --Depth_ > 0)
        return;
    Step_->hide();
    Bar_->hide();
    Step_->clear();
}

void TLoad_Progress::Step(const std::string& text)
{
    if (!Busy())
        return;
    // Steps run on the window's thread; a line from any other thread is
    // not a step to show.
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        return;
    const std::string line = One_Line_Text(text);
    const auto first = line.find_first_not_of(' ');
    if (first != std::string::npos) {
        // A step too long for its place ends in "…" rather than being cut
        // off mid-letter; the whole of it is in the tooltip.
        const QString step = QString::fromStdString(line.substr(first));
        Step_->setText(QFontMetrics(Step_->font()).elidedText(step, Qt::ElideRight, Step_->width()));
        Step_->setToolTip(step);
    }
    if (Clock_.elapsed() < Delay_.count())
        return;
    Show();
    Let_Events_Through();
}

void TLoad_Progress::Show()
{
    if (!Bar_->isVisible()) {
        Step_->show();
        Bar_->show();
    }
}

void TLoad_Progress::Let_Events_Through()
{
    if (Events_Let_ && Since_Events_.elapsed() < Events_Every_Ms)
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    Since_Events_.start();
    Events_Let_ = true;
}

TLoad_Scope::TLoad_Scope(TLoad_Progress& progress) : Progress_(progress)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    Progress_.Begin();
}

TLoad_Scope::~TLoad_Scope()
{
    Progress_.End();
    QGuiApplication::restoreOverrideCursor();
}
