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

// Both coordinates at each of the n parameters ts[k]: fx[k] = Bez(xs, ts[k])
// and fy[k] = Bez(ys, ts[k]), bit for bit. The Bernstein weights depend on t
// alone, so they are formed once for the two.
void Bez2(const float* xs, const float* ys, const float* ts, int n, double* fx, double* fy);

// Bez's four weights at one parameter, each in Bez's own products and order.
// A curve drawn at the same parameters on every pass can take them from a
// table built at compile time: the same roundings, once.
struct BezWeights {
    double w0, w1, w2, w3;
};

constexpr BezWeights bez_weights(float t) {
    const double s = t;
    const double u = 1.0 - s;
    return {u * u * u, 3.0 * s * u * u, 3.0 * s * s * u, s * s * s};
}

// The pixels of the n points whose weights are w[0 .. n - 1]: ok[k] when
// both coordinates (Bez's values at that parameter) pass to_pixel, and then
// px[k], py[k] their truncations (otherwise unspecified).
void BezPixels(const float* xs, const float* ys, const BezWeights* w, int n, int* px, int* py, bool* ok);

// The curve editors' name for Bez.
inline double f(const float* c, float t) { return Bez(c, t); }

// Moves the control point nearest to (x, y) onto (x, y). xs and ys hold the
// four x and the four y coordinates. Ties go to the lowest index; when all
// four are 1000 or more away, P0 moves.
void Degistir(int x, int y, float* xs, float* ys);
