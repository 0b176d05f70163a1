// surface_render.h - draws one pass of surface_view from the view grid.
//
// In order: the two axes in dark grey through the origin (xKaydir, yKaydir);
// while boya is set, the quads facing away from the viewer in a dark ramp
// (red = green = s, blue 200), then those facing it in a bright ramp (blue
// 255) over them, with no depth sorting; while cizik is set, every edge of
// the closed tube in white. Fill corners flip y before truncating, edge ends
// after it, so an edge end may sit one row below the matching fill corner.
//
// A quad or edge that touches a point with no place on the page (at or
// behind the eye under perspective, or beyond the pixel range) is left out;
// everything else is drawn in full, unclipped here (the layer clips).
#pragma once

#include "surface/surface_mesh.h"

// Axes, fill passes and edges, from view and the view variables.
void draw_surface(const Grid& view);
// One pass: the mesh rebuilt into mesh, the menu strip, then the surface.
void SahneCiz(SurfaceMesh& mesh);
