// surface_mesh.h - the tube of surface_view, rebuilt from the view variables
// on every pass.
//
// The profile r = u sin u, u from -1 to 2, turns about the x axis: index i
// (0-49) goes around the axis and closes on itself, index j (0-49) goes
// along it, with open rims at j = 0 and j = 49. The mesh is scaled by
// xBuyut (x) and yBuyut (y, z), turned by alfa about the y axis, then by
// beta about the x axis, and, while egik is set, projected from the eye at
// (0, 0, 1000) onto the plane z = 0. View space: x right, y up, z toward
// the viewer, in pixels. Every coordinate is stored as a float; the
// arithmetic between stores is double. pi is 3.1415 here.
#pragma once

#include "common/view3d.h"

constexpr int kRing = 50;   // points around the axis (index i)
constexpr int kAlong = 50;  // points along the axis (index j)

using Grid = Point3[kRing][kAlong];

// The three stages of one pass: scaled, turned by alfa, turned by beta
// and projected. Only view is drawn.
struct SurfaceMesh {
    Grid model;
    Grid rotatedAlfa;
    Grid view;
};

// The profile: sin x times x, in double, rounded to a float. (Each program
// has its own f: this one; the patch's parabola in bezier_surface; Bez
// itself in the curve editors.)
float f(float x);

// Rewrites all three grids from xBuyut, yBuyut, alfa, beta and egik. A
// point the eye does not see keeps its unprojected x and y in view; the
// drawing leaves out every quad and edge that touches it.
void build_mesh(SurfaceMesh& mesh);
