#include "common/view3d.h"

#include <cmath>

namespace {

constexpr double kEyeDepth = 1000;

float single(double v) { return static_cast<float>(v); }

}  // namespace

Turn turn_of(double radians) { return {std::cos(radians), std::sin(radians)}; }

Point3 turn_about_y(const Point3& p, const Turn& a) {
    return {
        single(a.cos * p.x - a.sin * p.z),
        // y stays, to the last bit; written as the rotation's axis term,
        // whose rounding the pictures keep.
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

bool eye_sees(float z) { return kEyeDepth - static_cast<double>(z) > 0.0; }

void project_from_eye(Point3& p) {
    const double depth = kEyeDepth - static_cast<double>(p.z);
    p.x = single(p.x * kEyeDepth / depth);
    p.y = single(p.y * kEyeDepth / depth);
}

float facing(const Point3& p00, const Point3& p01, const Point3& p10) {
    // Along the cell's side from p00 to p01, and back across from p10 to p00.
    const Point3 a = {single(static_cast<double>(p01.x) - p00.x), single(static_cast<double>(p01.y) - p00.y),
                      single(static_cast<double>(p01.z) - p00.z)};
    const Point3 b = {single(static_cast<double>(p00.x) - p10.x), single(static_cast<double>(p00.y) - p10.y),
                      single(static_cast<double>(p00.z) - p10.z)};
    const Point3 n = {single(static_cast<double>(a.y) * b.z - static_cast<double>(b.y) * a.z),
                      single(static_cast<double>(b.x) * a.z - static_cast<double>(a.x) * b.z),
                      single(static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y)};
    const double length = std::sqrt(static_cast<double>(n.x) * n.x + static_cast<double>(n.y) * n.y +
                                    static_cast<double>(n.z) * n.z);
    return single(n.z / length);
}
