// view3d.h - the 3D arithmetic that both surface viewers share: a point, the
// turns about the y and the x axis, the view from the eye, and the facing of
// a grid cell.
//
// View space: x to the right, y up, z toward the viewer. Every coordinate is
// stored as a 32-bit float; the arithmetic between two stores is double.
// Angles are whole degrees, turned into radians by each viewer with its own
// pi (3.1415 in surface_view, 3.14159 in bezier_surface).
#pragma once

struct Point3 {
    float x, y, z;
};

// The cosine and sine of one angle, worked out once for a whole pass.
struct Turn {
    double cos, sin;
};

Turn turn_of(double radians);

// p turned about the y axis: a positive angle turns +x toward +z.
Point3 turn_about_y(const Point3& p, const Turn& a);

// p turned about the x axis: a positive angle turns +y toward -z.
Point3 turn_about_x(const Point3& p, const Turn& b);

// The eye sits at (0, 0, 1000) and looks down the z axis. It sees a point
// strictly in front of it: at or behind it (or at a depth that is not a
// number) the projection has no image.
bool eye_sees(float z);

// The central projection from the eye onto the plane z = 0: x and y, each
// times 1000 / (1000 - z) with the same unchanged z; z stays. Only for a
// point the eye sees.
void project_from_eye(Point3& p);

// How squarely the grid cell with corner p00 faces the viewer: its normal
// n = (p01 - p00) x (p00 - p10), each difference and each component stored
// as a float, and then n.z / |n| as a float (1 facing the viewer, 0 edge-on,
// -1 turned away). Not a number when n has no length, so that every
// comparison with it fails and the cell is not filled.
float facing(const Point3& p00, const Point3& p01, const Point3& p10);
