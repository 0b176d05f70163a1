// viewer.h - one pass of bezier_surface: the patch scaled, turned, optionally
// put in perspective and shifted, then drawn over the menu strip.
//
// transformed[i][j] is patch[i][j] in pixels: x from the left edge, y up from
// the bottom edge (screen row 600 - y), z the depth after the turns, larger
// nearer the viewer. Under perspective the eye sits at z = 1000; a point at or
// behind it has no image and is stored with x and y not a number, so that no
// cell or edge touching it is drawn. Coordinates that are not finite or too
// large for a pixel leave their cells and edges undrawn the same way.
#pragma once

#include "beziersurface/patch.h"

extern Point3 transformed[kPatchSize][kPatchSize];

// Rewrites every point of transformed from patch and the view state.
void transform_patch();
// The axes, the faces toward the viewer (while boya), white as the current
// colour, and the 760 grid edges (while cizik).
void draw_patch();
// The whole scene of one pass: transform, menu strip, drawing.
void SahneCiz();
