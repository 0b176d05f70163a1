#include "surface/surface_render.h"

#include <cmath>

#include "common/drawing.h"
#include "common/perspective.h"
#include "common/pixel.h"
#include "common/surface_controls.h"

namespace {

// A point with no image under perspective, or one whose pixel does not fit
// an int, has no place on the page: whatever touches it is not drawn.
bool drawable(const Point3& p) {
    return !egik || eye_sees(p.z);
}

// Fill corner: flip first, then truncate toward zero.
bool fill_corner(const Point3& p, int& x, int& y) {
    return drawable(p) && to_pixel(xKaydir + static_cast<double>(p.x), x) &&
           to_pixel(600 - (yKaydir + static_cast<double>(p.y)), y);
}

// Edge end in y-up pixels: truncate first, dogru flips afterwards.
bool edge_end(const Point3& p, int& x, int& y) {
    return drawable(p) && to_pixel(xKaydir + static_cast<double>(p.x), x) &&
           to_pixel(yKaydir + static_cast<double>(p.y), y);
}

enum class Side { away, toward };

// One fill pass over all quads, i outer and j inner. The orientation test
// on the projected corners picks the side; the sign of the normal's z must
// agree, so a nearly edge-on quad whose rounding disagrees is filled in
// neither pass.
void fill_pass(const Grid& view, Side side) {
    int corners[8];
    for (int i = 0; i < kRing; ++i) {
        const int next = (i + 1) % kRing;
        for (int j = 0; j < kAlong - 1; ++j) {
            const Point3& p00 = view[i][j];
            const Point3& p01 = view[i][j + 1];
            const Point3& p11 = view[next][j + 1];
            const Point3& p10 = view[next][j];
            if (!fill_corner(p00, corners[0], corners[1]) || !fill_corner(p01, corners[2], corners[3]) ||
                !fill_corner(p11, corners[4], corners[5]) || !fill_corner(p10, corners[6], corners[7]))
                continue;

            const double lhs = (static_cast<double>(p10.x) - p00.x) * (static_cast<double>(p00.y) - p01.y);
            const double rhs = (static_cast<double>(p10.y) - p00.y) * (static_cast<double>(p00.x) - p01.x);
            if (side == Side::away ? !(lhs > rhs) : !(rhs > lhs)) continue;

            const Point3 e1 = {static_cast<float>(static_cast<double>(p01.x) - p00.x),
                               static_cast<float>(static_cast<double>(p01.y) - p00.y),
                               static_cast<float>(static_cast<double>(p01.z) - p00.z)};
            const Point3 e2 = {static_cast<float>(static_cast<double>(p00.x) - p10.x),
                               static_cast<float>(static_cast<double>(p00.y) - p10.y),
                               static_cast<float>(static_cast<double>(p00.z) - p10.z)};
            const Point3 n = {
                static_cast<float>(static_cast<double>(e1.y) * e2.z - static_cast<double>(e2.y) * e1.z),
                static_cast<float>(-static_cast<double>(e1.x) * e2.z + static_cast<double>(e2.x) * e1.z),
                static_cast<float>(static_cast<double>(e1.x) * e2.y - static_cast<double>(e2.x) * e1.y)};
            const double length = std::sqrt(static_cast<double>(n.x) * n.x + static_cast<double>(n.y) * n.y +
                                            static_cast<double>(n.z) * n.z);
            // A normal of length 0 gives no shade: the quad is not filled.
            if (!(length > 0)) continue;
            const float c = static_cast<float>(n.z / length);

            // |c| <= 1, so s stays within 0-200 or 0-255.
            if (side == Side::away) {
                if (!(c <= 0)) continue;
                const int s = static_cast<int>(-200 * static_cast<double>(c));
                Renk(COLOR(s, s, 200));
            } else {
                if (!(c >= 0)) continue;
                const int s = static_cast<int>(255 * static_cast<double>(c));
                Renk(COLOR(s, s, 255));
            }
            fillpoly(4, corners);
        }
    }
}

void draw_edge(const Point3& a, const Point3& b) {
    int x1, y1, x2, y2;
    if (edge_end(a, x1, y1) && edge_end(b, x2, y2)) dogru(x1, y1, x2, y2);
}

// Along the axis and around it for each point, then the last ring segment
// at the far rim: every edge of the closed tube once.
void draw_edges(const Grid& view) {
    setcolor(WHITE);
    for (int i = 0; i < kRing; ++i) {
        const int next = (i + 1) % kRing;
        for (int j = 0; j < kAlong - 1; ++j) {
            draw_edge(view[i][j], view[i][j + 1]);
            draw_edge(view[i][j], view[next][j]);
        }
        draw_edge(view[i][kAlong - 1], view[next][kAlong - 1]);
    }
}

}  // namespace

void draw_surface(const Grid& view) {
    setcolor(DARKGRAY);
    dogru(0, yKaydir, 800, yKaydir);
    dogru(xKaydir, 0, xKaydir, 600);
    if (boya) {
        fill_pass(view, Side::away);
        fill_pass(view, Side::toward);
    }
    if (cizik) draw_edges(view);
}
