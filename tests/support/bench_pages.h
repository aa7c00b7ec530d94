// SPDX-License-Identifier: AGPL-3.0-or-later
// The large pages the speed targets are measured on, shared by the
// benchmarks, the tests that check their marks and the page writer of
// scripts/bench-pages. Both carry four registration marks on "blackmark"
// and their cut paths on "KissCut", as a designer's file does.
#pragma once

#include <vector>

// How a page marks its cut paths: on a layer "KissCut" of their own, or
// stroked in the spot colour CutContour on the art's layer "Art".
enum TCut_Marking { cmLayer, cmSpot };

// A sheet of n small closed shapes (circles of four curves alternating
// with squares) in rows, 2.5 mm apart.
std::vector<unsigned char> Shapes_Page(int n, TCut_Marking marking = cmLayer);

// A sign of the given size (mm) with circles of four curves, radius
// radius_mm, their centres drawn at random from seed, every circle inside
// the sign.
std::vector<unsigned char> Circle_Sign_Page(int circles, float radius_mm, float side_mm, unsigned seed);

// The sign of the targets: 900 circles of radius 100 mm on 1 m x 1 m.
std::vector<unsigned char> Circle_Sign_900();
