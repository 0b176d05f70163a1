/*
 * Carries each sample of the profile through scaling, two turns and an optional projection in one
 * sweep, reading the shared view variables afresh, so a changed view takes effect at the next
 * build_mesh call.
 */
#include "surface/surface_mesh.h"

#include <cmath>

#include "common/surface_controls.h"

namespace {

constexpr double kPi = 3.1415;

}  // namespace

float f(float x) {
    return static_cast<float>(std::sin(static_cast<double>(x)) * x);
}

void build_mesh(SurfaceMesh& mesh) {
    const Turn a = turn_of(alfa * kPi / 180);
    const Turn b = turn_of(beta * kPi / 180);
    for (int i = 0; i < kRing; ++i) {
        // The angle around the axis, and its cosine and sine, for the whole ring.
        const double theta = (2 * i) * kPi / kRing;
        const double cos_theta = std::cos(theta), sin_theta = std::sin(theta);
        for (int j = 0; j < kAlong; ++j) {
            // u from -1 to 2 in kAlong - 1 equal steps.
            const double u = -1 + 3 * j / (kAlong - 1.0);
            // The radius at this u: at j = 0, u is -1 and f gives about 0.841, so yBuyut = 150
            // makes it about 126.
            const double R = static_cast<double>(f(static_cast<float>(u))) * yBuyut;
            Point3& m = mesh.model[i][j];
            m.x = static_cast<float>(xBuyut * u);
            m.y = static_cast<float>(cos_theta * R);
            m.z = static_cast<float>(sin_theta * R);

            mesh.rotatedAlfa[i][j] = turn_about_y(m, a);
            Point3& v = mesh.view[i][j];
            v = turn_about_x(mesh.rotatedAlfa[i][j], b);
            // Depth is tested only after both turns, since they change z.
            if (egik && eye_sees(v.z)) project_from_eye(v);
        }
    }
}
