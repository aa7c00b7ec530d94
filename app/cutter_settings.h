// The cutter settings kept between runs (group "Cutter" of the settings
// file ~/.config/vantrel/vantrel.conf; the program sets no organization
// name of its own, so the place is named here), and the
// Setup dialog's "Cutter" page that edits them.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/cutter_options.h"

class QWidget;
class QDialog;

// Reads the stored settings over opt; a value never stored keeps opt's.
void Load_Cutter_Settings(TCutter_Options& opt);
void Store_Cutter_Settings(const TCutter_Options& opt);

// Adds the "Cutter" page, filled from opt, to the Setup dialog's notebook.
QWidget* Add_Cutter_Page(QDialog& setup, const TCutter_Options& opt);
// The values of the page.
TCutter_Options Read_Cutter_Page(const QWidget& page, TCutter_Options base);
