// projection.h - the central projection of both surface viewers.
//
// The eye sits at (0, 0, 1000) and looks down the z axis; a point (x, y, z)
// is projected onto the plane z = 0 as x * 1000 / (1000 - z) and
// y * 1000 / (1000 - z), each stored as a float. A point at or beyond the eye
// (1000 - z <= 0, or z not a number) has no image: dividing would give an
// infinity at the eye and a point mirrored through the origin behind it. The
// viewers leave such a point unprojected and draw no face or edge touching it.
#pragma once

constexpr double kEyeDepth = 1000;

// Whether the eye sees a point at depth z.
inline bool eye_sees(float z) { return kEyeDepth - static_cast<double>(z) > 0.0; }

// Projects x and y of a point at depth z, which the eye must see.
inline void project_from_eye(float& x, float& y, float z) {
    const double depth = kEyeDepth - static_cast<double>(z);
    x = static_cast<float>(x * kEyeDepth / depth);
    y = static_cast<float>(y * kEyeDepth / depth);
}
