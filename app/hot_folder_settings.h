// The Setup dialog's four hot folder fields, kept with the user's settings
// (QSettings, group "HotFolder") from one run to the next.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "app/cli/hot_folder.h"

class QDialog;

THot_Folders Load_Hot_Folders();
void Store_Hot_Folders(const THot_Folders& folders);

// Fills the dialog's folder fields from the settings, lets each "..."
// button pick a folder for its field, and stores the fields when the
// dialog is accepted.
void Wire_Hot_Folder_Fields(QDialog& dialog);
