// patch.h - the 20 x 20 surface patch that bezier_surface shows.
//
// Along a row (index j) the points follow the planar cubic Bezier curve with
// x control values 0, 2, 4, 4 and y control values 2, 1, 2, 4, sampled at
// u = j / 20 (so u = 1 is never reached). Across the rows (index i) the depth
// z steps from 0 to 4 in 19 equal steps, and every point is lowered by the
// parabola z^2 / 8. Model units; the viewer scales them to pixels.
#pragma once

#include "common/view3d.h"

constexpr int kPatchSize = 20;

extern float xControl[4];
extern float yControl[4];
// Rows i (depth) after one another, columns j (along the curve).
extern Point3 patch[kPatchSize][kPatchSize];

// The parabola that lowers the patch with depth: -z^2 / 8 + 2, not rounded
// to float on return. (bezier_surface's own f; surface_view's f is its
// profile, and the curve editors' f is Bez.)
double f(float z);

// Fills patch; run once, before the window opens.
void build_patch();
