// SPDX-License-Identifier: AGPL-3.0-or-later
// The Setup dialog: the hot folder fields. Nothing reads or keeps them
// yet; the dialog only shows where these settings will live.
#pragma once

#include <QDialog>

class TForm_Setup : public QDialog {
    Q_OBJECT

public:
    explicit TForm_Setup(QWidget* owner);
};
