// How much of a page's drawing the program reads: limits shared by the
// PDF walk that writes a layer's script and the reader of that script.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstddef>

// Coordinates beyond this many points are taken as malformed: no sheet is
// that large, and flattening a runaway line would allocate without bound.
inline constexpr float Script_Coord_Limit = 100000.0f;

// Drawing operations (moves, lines, curves, closes) one layer's script may
// hold. A cut job of a real page holds far fewer; a hostile file could
// otherwise make the building and the passes take all memory and hours of
// time. A script with more is refused whole, with a message, rather than
// read in part: half a cut job looks complete on screen and is not.
inline constexpr std::size_t Script_Max_Ops = 1'000'000;
