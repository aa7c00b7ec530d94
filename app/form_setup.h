// SPDX-License-Identifier: AGPL-3.0-or-later
// The Setup dialog: the hot folder fields, kept with the settings
// (app/hot_folder_settings.h) and read when Btn_HotFolder is pressed.
#pragma once

#include <QDialog>

class TForm_Setup : public QDialog {
    Q_OBJECT

public:
    explicit TForm_Setup(QWidget* owner);
};
