#include "common/view3d.h"

#include <cmath>

namespace {

constexpr double kEyeDepth = 1000;

float single(double v) { return static_cast<float>(v); }
double wide(float v) { return v; }

// p - q, each difference worked in double and stored as a float.
Point3 minus(const Point3& p, const Point3& q) {
    return {single(wide(p.x) - q.x), single(wide(p.y) - q.y), single(wide(p.z) - q.z)};
}

}  // namespace

Turn turn_of(double radians) { return {std::cos(radians), std::sin(radians)}; }

Point3 turn_about_y(const Point3& p, const Turn& a) {
    return {
        single(a.cos * p.x - a.sin * p.z),
        // y stays: the rotation's axis term, stored back as p.y for any finite
        // y (a zero's sign aside), kept as written so every trace stays as is.
        single((1 - a.cos) * p.y + a.cos * p.y),
        single(a.sin * p.x + a.cos * p.z),
    };
}

Point3 turn_about_x(const Point3& p, const Turn& b) {
    return {
        // x stays, in the same form as y of the turn about y.
        single((1 - b.cos) * p.x + b.cos * p.x),
        single(b.sin * p.z + b.cos * p.y),
        single(b.cos * p.z - b.sin * p.y),
    };
}

bool eye_sees(float z) { return kEyeDepth - wide(z) > 0.0; }

void project_from_eye(Point3& p) {
    const double depth = kEyeDepth - wide(p.z);
    p.x = single(p.x * kEyeDepth / depth);
    p.y = single(p.y * kEyeDepth / depth);
}

float facing(const Point3& p00, const Point3& p01, const Point3& p10) {
    // Along the cell's side from p00 to p01, and back across from p10 to p00.
    const Point3 a = minus(p01, p00);
    const Point3 b = minus(p00, p10);
    const Point3 n = {single(wide(a.y) * b.z - wide(b.y) * a.z), single(wide(b.x) * a.z - wide(a.x) * b.z),
                      single(wide(a.x) * b.y - wide(b.x) * a.y)};
    const double length = std::sqrt(wide(n.x) * n.x + wide(n.y) * n.y + wide(n.z) * n.z);
    return single(n.z / length);
}
