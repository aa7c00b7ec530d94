// The spot colour names of each kind of cut, kept between runs (group
// "SpotColours" of the settings file, one comma-separated list per kind),
// and the Setup dialog's "Spot colours" page that edits them.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/cut_sources.h"

#include <string>
#include <vector>

class QDialog;
class QWidget;

// Reads the stored lists over names; a list never stored keeps names'.
void Load_Spot_Settings(TSpot_Names& names);
void Store_Spot_Settings(const TSpot_Names& names);

// "CutContour, KissCut" and back; empty names are dropped.
std::string Spot_List_Text(const std::vector<std::string>& names);
std::vector<std::string> Spot_List_Of(const std::string& text);

// Adds the "Spot colours" page, filled from names, to the Setup dialog.
QWidget* Add_Spot_Page(QDialog& setup, const TSpot_Names& names);
// The lists of the page.
TSpot_Names Read_Spot_Page(const QWidget& page);
