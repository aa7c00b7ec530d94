// SPDX-License-Identifier: AGPL-3.0-or-later
// What a file is, told by its name alone: the window decides between
// opening a document, laying a plot file over the page, or ignoring the
// file before anything is read.
#pragma once

#include "output/out_format.h"

#include <string>

// The kind by the first of ".PDF", ".AI", ".GPGL", ".DMPL", ".PLT", ".TSF",
// ".DST", ".MPF" found anywhere in the upper-cased name without its folder.
// Looking anywhere (not only at the end) means "design.ai.pdf" is a PDF but
// "cut.aircraft.plt" counts as an Illustrator document.
TOut_Format File_Kind(const std::string& name);

// Documents are opened; plot files are shown over the page.
bool Is_Doc_Kind(TOut_Format kind);
bool Is_Plot_Kind(TOut_Format kind);

// The name with everything from the last "." of its file name removed;
// unchanged when the file name has no "." past its first character (a dot
// in a folder name or a hidden file's leading dot is no extension).
std::string Strip_Ext(const std::string& name);

// The name without its folder.
std::string File_Base_Name(const std::string& name);
