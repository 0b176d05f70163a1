// bezier.h - one coordinate of a cubic Bezier curve, and the move of the
// control point nearest to a position.
//
// A coefficient array is four consecutive floats: one coordinate (all x or
// all y) of the control points P0, P1, P2, P3 in that order.
#pragma once

// The Bernstein form (1-t)^3 c0 + 3t(1-t)^2 c1 + 3t^2(1-t) c2 + t^3 c3, summed
// in this order in double. t may lie outside 0-1; the curve editors go up to
// about 1.001, a little past P3.
double Bez(const float* c, float t);

// The curve editors' name for Bez. (The surface viewers each have an f of
// their own: surface_view's profile, bezier_surface's parabola.)
inline double f(const float* c, float t) { return Bez(c, t); }

// Moves the control point nearest to (x, y) onto (x, y). xs and ys hold the
// four x and the four y coordinates. Ties go to the lowest index; when all
// four are 1000 or more away, P0 moves.
void Degistir(int x, int y, float* xs, float* ys);
