// SPDX-License-Identifier: AGPL-3.0-or-later
// The splash window: the program's picture for about three seconds, or
// until a click on it.
#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;

class TForm_Splash : public QWidget {
    Q_OBJECT

public:
    // Owned by owner, shown over its centre; starts its timer at once.
    explicit TForm_Splash(QWidget* owner);

    int Counter() const { return Counter_; }
    QTimer& Timer() { return Timer_; }
    // One timer tick: the window closes once the count passes 2.
    void Timer_Tick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QLabel* Img_Splash_;
    QTimer Timer_;
    int Counter_ = 0;
};
