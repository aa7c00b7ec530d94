// SPDX-License-Identifier: AGPL-3.0-or-later
// The save button's presets: which file an entry of the output format list
// writes, and with which curve parameter.
#pragma once

#include "output/out_format.h"

#include <string>

// The file an entry writes for the document doc_file: next to it, named
// from its name without extension. The stitch entry also carries the
// half-cut layer and the stitch length in mm (one decimal, more when the
// length has more), the layer part cut to fit a file name's 255 bytes
// (see Stitch_Layer_Cut). Empty for an entry outside the list.
std::string Save_File_Name(int entry, const std::string& doc_file, const std::string& layer, float stitch_len);
// Whether the stitch file's name holds only the first bytes of the layer
// name and a checksum of the whole, the name being too long for a file.
bool Stitch_Layer_Cut(const std::string& doc_file, const std::string& layer, float stitch_len);

// The preset of entry, or null outside the list.
const TOut_Preset* Save_Preset(int entry);

// Default of the curve parameter read from the resolution field: 0.02 mm
// for a curve resolution, 2.5 mm for a stitch length, 0 when the preset
// takes none.
float Save_Param_Default(TPreset_Param param);
