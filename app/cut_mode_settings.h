// The cut lists' modes kept between runs (group "CutModes" of the settings
// file, beside the cutter's), and the Setup dialog's pages that edit them:
// one page per cut list (mode, passes, speed, force) and one for what the
// modes share (the perforation pattern, the tools).
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/cut_mode.h"

#include <vector>

class QWidget;
class QDialog;

// Reads the stored settings over modes; a value never stored keeps its
// own, and one out of range is taken back into it (a tie of at least
// 0.1 mm: a tie of 0 would cut the perforation through).
void Load_Cut_Mode_Settings(TCut_Modes& modes);
void Store_Cut_Mode_Settings(const TCut_Modes& modes);

// Adds the pages, filled from modes, to the Setup dialog's notebook.
std::vector<QWidget*> Add_Cut_Mode_Pages(QDialog& setup, const TCut_Modes& modes);
// The values of the pages.
TCut_Modes Read_Cut_Mode_Pages(const std::vector<QWidget*>& pages, TCut_Modes base);
