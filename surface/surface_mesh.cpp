#include "surface/surface_mesh.h"

#include <cmath>

#include "common/perspective.h"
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
    for (int i = 0; i < kRing; ++i) {
        for (int j = 0; j < kAlong; ++j) {
            const double u = -1 - (j * -3) / 49.0;
            const double theta = (2 * i) * kPi / 50;

            Point3& m = mesh.model[i][j];
            m.x = static_cast<float>(xBuyut * u);
            m.y = static_cast<float>(std::cos(theta) * (static_cast<double>(f(static_cast<float>(u))) * yBuyut));
            m.z = static_cast<float>(std::sin(theta) * (static_cast<double>(f(static_cast<float>(u))) * yBuyut));

            // Turn about the y axis: +x toward +z.
            Point3& r = mesh.rotatedAlfa[i][j];
            r.x = static_cast<float>(std::cos(a) * m.x - std::sin(a) * m.z);
            r.y = static_cast<float>((1 - std::cos(a)) * m.y + std::cos(a) * m.y);
            r.z = static_cast<float>(std::sin(a) * m.x + std::cos(a) * m.z);

            // Turn about the x axis: +y toward -z.
            Point3& v = mesh.view[i][j];
            v.x = static_cast<float>((1 - std::cos(b)) * r.x + std::cos(b) * r.x);
            v.y = static_cast<float>(std::sin(b) * r.z + std::cos(b) * r.y);
            v.z = static_cast<float>(std::cos(b) * r.z - std::sin(b) * r.y);

            // A point the eye does not see keeps its unprojected x and y;
            // the drawing leaves out every quad and edge that touches it.
            if (egik && eye_sees(v.z)) project_from_eye(v.x, v.y, v.z);
        }
    }
}
