#include "beziersurface/patch.h"

#include "common/bezier.h"

float xControl[4] = {0, 2, 4, 4};
float yControl[4] = {2, 1, 2, 4};
Point3 patch[kPatchSize][kPatchSize];

double f(float z) {
    return (-static_cast<double>(z) * z) / 8 + 2;
}

void build_patch() {
    for (int i = 0; i < kPatchSize; ++i) {
        for (int j = 0; j < kPatchSize; ++j) {
            // Divide by 20, not 19: the last column stops short of the curve's end.
            float u = static_cast<float>(j / 20.0);
            float x = static_cast<float>(Bez(xControl, u));
            // Here 19: the rows reach z = 4 exactly.
            float z = static_cast<float>(i / 19.0 * 4);
            // The curve's y is rounded to float before the parabola is added.
            float curve_y = static_cast<float>(Bez(yControl, u));
            float y = static_cast<float>(f(z) + curve_y - 2);
            patch[i][j] = {x, y, z};
        }
    }
}
