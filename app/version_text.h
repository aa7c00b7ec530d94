// SPDX-License-Identifier: AGPL-3.0-or-later
// The version text of the status bar.
#pragma once

#include <string>

// "Ver major.minor.release Build build" from a "major.minor.release" text
// (a fourth part, if any, is ignored); "Ver 0.0.0 Build 0" when the text
// is not such a version.
std::string Version_Text(const std::string& version, int build);

// The program's own version, as the build set it.
std::string Program_Version_Text();
