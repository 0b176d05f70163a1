#include "surface/surface_render.h"

#include "common/drawing.h"
#include "common/pixel.h"
#include "common/surface_controls.h"

namespace {

// A point the eye does not see (under perspective) has no place on the page.
bool seen(const Point3& p) { return !egik || eye_sees(p.z); }

// Fill corner: flip first, then truncate toward zero.
bool fill_corner(const Point3& p, int* corner) {
    return seen(p) && to_pixel(xKaydir + static_cast<double>(p.x), corner[0]) &&
           to_pixel(flip_y(yKaydir + static_cast<double>(p.y)), corner[1]);
}

// Edge end in y-up pixels: truncate first, dogru flips afterwards.
bool edge_end(const Point3& p, int& x, int& y) {
    return seen(p) && to_pixel(xKaydir + static_cast<double>(p.x), x) &&
           to_pixel(yKaydir + static_cast<double>(p.y), y);
}

// Which way a fill pass looks: the quads turned away from the viewer, in
// the dark ramp, or those turned toward it, in the bright one.
enum class Side { away, toward };

// One fill pass over all quads, i outer and j inner. The orientation test
// on the projected corners picks the quads of this pass; the sign of the
// normal's z must agree, so a nearly edge-on quad whose rounding disagrees
// is filled in neither pass.
void fill_pass(const Grid& view, Side side) {
    for (int i = 0; i < kRing; ++i) {
        const int next = (i + 1) % kRing;
        for (int j = 0; j < kAlong - 1; ++j) {
            const Point3& p00 = view[i][j];
            const Point3& p01 = view[i][j + 1];
            const Point3& p11 = view[next][j + 1];
            const Point3& p10 = view[next][j];
            int corners[8];
            if (!fill_corner(p00, corners) || !fill_corner(p01, corners + 2) || !fill_corner(p11, corners + 4) ||
                !fill_corner(p10, corners + 6))
                continue;

            const double lhs = (static_cast<double>(p10.x) - p00.x) * (static_cast<double>(p00.y) - p01.y);
            const double rhs = (static_cast<double>(p10.y) - p00.y) * (static_cast<double>(p00.x) - p01.x);
            if (side == Side::away ? !(lhs > rhs) : !(rhs > lhs)) continue;

            // |c| <= 1, so s stays within 0-200 or 0-255.
            const float c = facing(p00, p01, p10);
            if (side == Side::away && c <= 0) {
                const int s = static_cast<int>(-200 * static_cast<double>(c));
                Renk(COLOR(s, s, 200));
                fillpoly(4, corners);
            } else if (side == Side::toward && c >= 0) {
                const int s = static_cast<int>(255 * static_cast<double>(c));
                Renk(COLOR(s, s, 255));
                fillpoly(4, corners);
            }
        }
    }
}

void edge(const Point3& a, const Point3& b) {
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
            edge(view[i][j], view[i][j + 1]);
            edge(view[i][j], view[next][j]);
        }
        edge(view[i][kAlong - 1], view[next][kAlong - 1]);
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

void SahneCiz(SurfaceMesh& mesh) {
    build_mesh(mesh);
    SecmeMenusu();
    draw_surface(mesh.view);
}
