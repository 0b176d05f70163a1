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

#include "common/pixel.h"
#include "surface/surface_mesh.h"

// Axes, fill passes and edges, from view and the view variables.
void draw_surface(const Grid& view);
// One pass: the mesh rebuilt into mesh, the menu strip, then the surface.
void SahneCiz(SurfaceMesh& mesh);

// What one pass works out before it draws, open to the tests.

// Each point's fill corner and edge end, from view, xKaydir, yKaydir, egik.
struct PointPixels {
    Pixel corner[kRing][kAlong];
    Pixel end[kRing][kAlong];
    unsigned long long corner_ok[kRing];  // bit j: corner[i][j].ok
};

// Which fill pass draws a quad, and in what colour (0 for neither).
enum class Side : unsigned char { neither = 0, away = 1, toward = 2 };

struct Face {
    Side side;
    int colour;
};

// Quad (i, j) has the corners (i, j), (i, j + 1), (i + 1, j + 1), (i + 1, j),
// ring 0 following ring 49.
using Faces = Face[kRing][kAlong - 1];

void compute_pixels(const Grid& view, PointPixels& out);
// Needs the fill corners: a quad touching a corner that is not ok is neither.
void compute_faces(const Grid& view, const PointPixels& pixels, Faces& out);
