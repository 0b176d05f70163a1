#include "surface/surface_render.h"

#include <cmath>

#include "common/drawing.h"
#include "common/pixel.h"
#include "common/projection.h"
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

// A point's pixel, or none when it has no place on the page.
struct Pixel {
    int x, y;
    bool ok;
};

// Which fill pass draws a quad, and in what colour.
enum class Side : unsigned char { neither, away, toward };

struct Face {
    Side side;
    int colour;
};

// Per pass, computed once and used by both fill passes: each point's fill
// corner and each quad's side and shade (i outer, j inner).
struct Faces {
    Pixel corner[kRing][kAlong];
    Face face[kRing][kAlong - 1];
};

// The orientation test on the projected corners picks the side; the sign
// of the normal's z must agree, so a nearly edge-on quad whose rounding
// disagrees is filled in neither pass.
Face shade(const Point3& p00, const Point3& p01, const Point3& p10) {
    const double lhs = (static_cast<double>(p10.x) - p00.x) * (static_cast<double>(p00.y) - p01.y);
    const double rhs = (static_cast<double>(p10.y) - p00.y) * (static_cast<double>(p00.x) - p01.x);
    const Side side = lhs > rhs ? Side::away : rhs > lhs ? Side::toward : Side::neither;
    if (side == Side::neither) return {Side::neither, 0};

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
    if (!(length > 0)) return {Side::neither, 0};
    const float c = static_cast<float>(n.z / length);

    // |c| <= 1, so s stays within 0-200 or 0-255.
    if (side == Side::away) {
        if (!(c <= 0)) return {Side::neither, 0};
        const int s = static_cast<int>(-200 * static_cast<double>(c));
        return {Side::away, COLOR(s, s, 200)};
    }
    if (!(c >= 0)) return {Side::neither, 0};
    const int s = static_cast<int>(255 * static_cast<double>(c));
    return {Side::toward, COLOR(s, s, 255)};
}

void compute_faces(const Grid& view, Faces& out) {
    for (int i = 0; i < kRing; ++i)
        for (int j = 0; j < kAlong; ++j) {
            Pixel& c = out.corner[i][j];
            c.ok = fill_corner(view[i][j], c.x, c.y);
        }
    for (int i = 0; i < kRing; ++i) {
        const int next = (i + 1) % kRing;
        for (int j = 0; j < kAlong - 1; ++j) {
            const bool drawn = out.corner[i][j].ok && out.corner[i][j + 1].ok && out.corner[next][j + 1].ok &&
                               out.corner[next][j].ok;
            out.face[i][j] = drawn ? shade(view[i][j], view[i][j + 1], view[next][j]) : Face{Side::neither, 0};
        }
    }
}

// One fill pass over all quads of one side, i outer and j inner.
void fill_pass(const Faces& faces, Side side) {
    for (int i = 0; i < kRing; ++i) {
        const int next = (i + 1) % kRing;
        for (int j = 0; j < kAlong - 1; ++j) {
            const Face& face = faces.face[i][j];
            if (face.side != side) continue;
            const Pixel& p00 = faces.corner[i][j];
            const Pixel& p01 = faces.corner[i][j + 1];
            const Pixel& p11 = faces.corner[next][j + 1];
            const Pixel& p10 = faces.corner[next][j];
            int corners[8] = {p00.x, p00.y, p01.x, p01.y, p11.x, p11.y, p10.x, p10.y};
            Renk(face.colour);
            fillpoly(4, corners);
        }
    }
}

// Along the axis and around it for each point, then the last ring segment
// at the far rim: every edge of the closed tube once. Each point's end is
// worked out once.
void draw_edges(const Grid& view) {
    Pixel end[kRing][kAlong];
    for (int i = 0; i < kRing; ++i)
        for (int j = 0; j < kAlong; ++j) end[i][j].ok = edge_end(view[i][j], end[i][j].x, end[i][j].y);
    auto edge = [&](const Pixel& a, const Pixel& b) {
        if (a.ok && b.ok) dogru(a.x, a.y, b.x, b.y);
    };
    setcolor(WHITE);
    for (int i = 0; i < kRing; ++i) {
        const int next = (i + 1) % kRing;
        for (int j = 0; j < kAlong - 1; ++j) {
            edge(end[i][j], end[i][j + 1]);
            edge(end[i][j], end[next][j]);
        }
        edge(end[i][kAlong - 1], end[next][kAlong - 1]);
    }
}

}  // namespace

void draw_surface(const Grid& view) {
    setcolor(DARKGRAY);
    dogru(0, yKaydir, 800, yKaydir);
    dogru(xKaydir, 0, xKaydir, 600);
    if (boya) {
        Faces faces;
        compute_faces(view, faces);
        fill_pass(faces, Side::away);
        fill_pass(faces, Side::toward);
    }
    if (cizik) draw_edges(view);
}

void SahneCiz(SurfaceMesh& mesh) {
    build_mesh(mesh);
    SecmeMenusu();
    draw_surface(mesh.view);
}
