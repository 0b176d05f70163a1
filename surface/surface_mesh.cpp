#include "surface/surface_mesh.h"

#include <cmath>

#include "common/projection.h"
#include "common/surface_controls.h"

namespace {

constexpr double kPi = 3.1415;

}  // namespace

float f(float x) {
    return static_cast<float>(std::sin(static_cast<double>(x)) * x);
}

void build_mesh(SurfaceMesh& mesh) {
    const double a = alfa * kPi / 180;
    const double b = beta * kPi / 180;
    // Every sine and cosine depends on one index or none: each is taken
    // once per pass, with the very argument the formula names, so every
    // stored value is the one the per-point formula gives.
    const double cos_a = std::cos(a), sin_a = std::sin(a);
    const double cos_b = std::cos(b), sin_b = std::sin(b);
    // What depends on j alone is also taken once per pass: the model x of
    // a ring, the profile radius scaled by yBuyut, and the products of the
    // first turn with that x.
    float mx[kAlong];
    double ry[kAlong], cos_a_mx[kAlong], sin_a_mx[kAlong];
    for (int j = 0; j < kAlong; ++j) {
        const double u = -1 - (j * -3) / 49.0;
        const double r = static_cast<double>(f(static_cast<float>(u)));
        mx[j] = static_cast<float>(xBuyut * u);
        ry[j] = r * yBuyut;
        cos_a_mx[j] = cos_a * mx[j];
        sin_a_mx[j] = sin_a * mx[j];
    }
    for (int i = 0; i < kRing; ++i) {
        const double theta = (2 * i) * kPi / 50;
        const double cos_t = std::cos(theta), sin_t = std::sin(theta);
        for (int j = 0; j < kAlong; ++j) {
            Point3& m = mesh.model[i][j];
            m.x = mx[j];
            m.y = static_cast<float>(cos_t * ry[j]);
            m.z = static_cast<float>(sin_t * ry[j]);

            // Turn about the y axis: +x toward +z.
            Point3& t = mesh.rotatedAlfa[i][j];
            t.x = static_cast<float>(cos_a_mx[j] - sin_a * m.z);
            t.y = static_cast<float>((1 - cos_a) * m.y + cos_a * m.y);
            t.z = static_cast<float>(sin_a_mx[j] + cos_a * m.z);

            // Turn about the x axis: +y toward -z.
            Point3& v = mesh.view[i][j];
            v.x = static_cast<float>((1 - cos_b) * t.x + cos_b * t.x);
            v.y = static_cast<float>(sin_b * t.z + cos_b * t.y);
            v.z = static_cast<float>(cos_b * t.z - sin_b * t.y);

            // A point the eye does not see keeps its unprojected x and y;
            // the drawing leaves out every quad and edge that touches it.
            if (egik && eye_sees(v.z)) project_from_eye(v.x, v.y, v.z);
        }
    }
}
