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
    double u[kAlong], r[kAlong];  // along the axis, and the profile radius there
    for (int j = 0; j < kAlong; ++j) {
        u[j] = -1 - (j * -3) / 49.0;
        r[j] = static_cast<double>(f(static_cast<float>(u[j])));
    }
    for (int i = 0; i < kRing; ++i) {
        const double theta = (2 * i) * kPi / 50;
        const double cos_t = std::cos(theta), sin_t = std::sin(theta);
        for (int j = 0; j < kAlong; ++j) {
            Point3& m = mesh.model[i][j];
            m.x = static_cast<float>(xBuyut * u[j]);
            m.y = static_cast<float>(cos_t * (r[j] * yBuyut));
            m.z = static_cast<float>(sin_t * (r[j] * yBuyut));

            // Turn about the y axis: +x toward +z.
            Point3& t = mesh.rotatedAlfa[i][j];
            t.x = static_cast<float>(cos_a * m.x - sin_a * m.z);
            t.y = static_cast<float>((1 - cos_a) * m.y + cos_a * m.y);
            t.z = static_cast<float>(sin_a * m.x + cos_a * m.z);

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
