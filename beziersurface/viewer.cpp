#include "beziersurface/viewer.h"

#include <cmath>
#include <limits>

#include "beziersurface/single.h"
#include "common/drawing.h"
#include "common/pixel.h"
#include "common/projection.h"
#include "common/surface_controls.h"

// The view state of this program, with its starting values.
int xBuyut = 100;
int yBuyut = 100;
int xKaydir = 200;
int yKaydir = 200;
bool cizik = true;
bool boya = false;
bool egik = false;
int alfa = 0;
int beta = 0;
int Tip = 0;
bool click = false;
int tmpClickX = 0;
int tmpClickY = 0;
int tmpX = 0;
int tmpY = 0;

Point3 transformed[kPatchSize][kPatchSize];

namespace {

constexpr double kPi = 3.14159;
constexpr int kLast = kPatchSize - 1;

double radians(int degrees) { return degrees * kPi / 180; }

// A face corner: the flip to screen rows comes before the truncation.
bool face_corner(const Point3& p, int& x, int& y) {
    return to_pixel(p.x, x) && to_pixel(600.0 - p.y, y);
}

// An edge end: truncated first, and dogru flips it to screen rows.
bool edge_end(const Point3& p, int& x, int& y) {
    return to_pixel(p.x, x) && to_pixel(p.y, y);
}

// Cosine of the angle between the face normal and the view direction (+z),
// from the cell's corner (i, j) and its neighbours along both grid lines.
// False when the normal has no length and so no direction.
bool facing(const Point3& p00, const Point3& p01, const Point3& p10, float& c) {
    const float ax = to_single(static_cast<double>(p01.x) - p00.x);
    const float ay = to_single(static_cast<double>(p01.y) - p00.y);
    const float az = to_single(static_cast<double>(p01.z) - p00.z);
    const float bx = to_single(static_cast<double>(p00.x) - p10.x);
    const float by = to_single(static_cast<double>(p00.y) - p10.y);
    const float bz = to_single(static_cast<double>(p00.z) - p10.z);
    const float nx = to_single(static_cast<double>(ay) * bz - static_cast<double>(by) * az);
    const float ny = to_single(static_cast<double>(bx) * az - static_cast<double>(ax) * bz);
    const float nz = to_single(static_cast<double>(ax) * by - static_cast<double>(bx) * ay);
    const double length = std::sqrt(static_cast<double>(nx) * nx + static_cast<double>(ny) * ny +
                                    static_cast<double>(nz) * nz);
    if (!(length > 0)) return false;
    c = to_single(nz / length);
    return true;
}

using Pixels = Pixel[kPatchSize][kPatchSize];

// Each cell's cosine, 0 for one not turned toward the viewer (strictly, so
// edge-on ones stay out) or whose normal has no direction.
using Cosines = float[kLast][kLast];

// All of them before any is drawn: a cell's square root and division wait
// on a long chain of roundings, and with no drawing in between, those of
// many cells overlap.
void face_cosines(Cosines& out) {
    for (int i = 0; i < kLast; ++i)
        for (int j = 0; j < kLast; ++j) {
            float c;
            out[i][j] = facing(transformed[i][j], transformed[i][j + 1], transformed[i + 1][j], c) && c > 0 ? c : 0;
        }
}

// Whether each cell is filled: all four corners have pixels and it faces
// the viewer.
using Filled = bool[kLast][kLast];

void filled_cells(const Pixels& corner, const Cosines& cosine, Filled& out) {
    for (int i = 0; i < kLast; ++i)
        for (int j = 0; j < kLast; ++j)
            out[i][j] = corner[i][j].ok && corner[i + 1][j].ok && corner[i + 1][j + 1].ok && corner[i][j + 1].ok &&
                        cosine[i][j] > 0;
}

void draw_face(const Pixels& corner, const Cosines& cosine, const Filled& filled, int i, int j) {
    if (!filled[i][j]) return;
    const Pixel& c00 = corner[i][j];
    const Pixel& c10 = corner[i + 1][j];
    const Pixel& c11 = corner[i + 1][j + 1];
    const Pixel& c01 = corner[i][j + 1];
    const float c = cosine[i][j];
    const int green = static_cast<int>(200 * static_cast<double>(c));
    const int blue = static_cast<int>(100 * static_cast<double>(c));
    Renk(0x4000000 + blue * 65536 + green * 256 + 255);
    int corners[8] = {c00.x, c00.y, c10.x, c10.y, c11.x, c11.y, c01.x, c01.y};
    // The next cell along j and the next along i, when filled, outline the
    // side they share with this one after their own fill, between the same
    // two corners: this cell's drawing of it would not show.
    const unsigned shared = (j + 1 < kLast && filled[i][j + 1] ? 1u << 2 : 0u) |  // c11 to c01
                            (i + 1 < kLast && filled[i + 1][j] ? 1u << 1 : 0u);   // c10 to c11
    fillpoly_sharing(4, corners, shared);
}

void draw_edge(const Pixel& a, const Pixel& b) {
    if (a.ok && b.ok) dogru(a.x, a.y, b.x, b.y);
}

// Every grid line segment once, its ends worked out first into pixel.
// Flattened: each of the 760 lines is drawn in the loop itself, not
// through a call.
[[gnu::flatten]] void draw_edges(Pixels& pixel) {
    for (int i = 0; i < kPatchSize; ++i)
        for (int j = 0; j < kPatchSize; ++j) {
            Pixel& e = pixel[i][j];
            e.ok = edge_end(transformed[i][j], e.x, e.y);
        }
    for (int i = 0; i < kLast; ++i) {
        for (int j = 0; j < kLast; ++j) {
            draw_edge(pixel[i][j], pixel[i][j + 1]);
            draw_edge(pixel[i][j], pixel[i + 1][j]);
        }
        // The far row and the far column, one segment each per i.
        draw_edge(pixel[kLast][i], pixel[kLast][i + 1]);
        draw_edge(pixel[i][kLast], pixel[i + 1][kLast]);
    }
}

}  // namespace

void transform_patch() {
    const double a = radians(alfa);
    const double b = radians(beta);
    for (int i = 0; i < kPatchSize; ++i) {
        for (int j = 0; j < kPatchSize; ++j) {
            const Point3& p = patch[i][j];
            // Depth is scaled with y, by yBuyut.
            const float sx = to_single(static_cast<double>(xBuyut) * p.x);
            const float sy = to_single(static_cast<double>(yBuyut) * p.y);
            const float sz = to_single(static_cast<double>(yBuyut) * p.z);
            // Turn about the y axis: +x toward +z.
            const float x1 = to_single(std::cos(a) * sx - std::sin(a) * sz);
            const float y1 = to_single((1 - std::cos(a)) * sy + std::cos(a) * sy);
            const float z1 = to_single(std::sin(a) * sx + std::cos(a) * sz);
            // Turn about the x axis: +y toward -z.
            float x2 = to_single((1 - std::cos(b)) * x1 + std::cos(b) * x1);
            float y2 = to_single(std::sin(b) * z1 + std::cos(b) * y1);
            const float z2 = to_single(std::cos(b) * z1 - std::sin(b) * y1);
            // A point the eye does not see gets no image; NaN keeps every
            // face and edge touching it off the page (to_pixel refuses it).
            if (egik) {
                if (eye_sees(z2)) project_from_eye(x2, y2, z2);
                else x2 = y2 = std::numeric_limits<float>::quiet_NaN();
            }
            transformed[i][j] = {to_single(static_cast<double>(x2) + xKaydir),
                                 to_single(static_cast<double>(y2) + yKaydir), z2};
        }
    }
}

void draw_patch() {
    Renk(GREEN);
    dogru(0, yKaydir, 800, yKaydir);
    dogru(xKaydir, 0, xKaydir, 600);

    // Each point's corner and end are worked out once, not once for every
    // face and edge that shares it.
    Pixels pixel;
    // No depth sorting: a later cell paints over an earlier one.
    if (boya) {
        for (int i = 0; i < kPatchSize; ++i)
            for (int j = 0; j < kPatchSize; ++j) {
                Pixel& c = pixel[i][j];
                c.ok = face_corner(transformed[i][j], c.x, c.y);
            }
        Cosines cosine;
        face_cosines(cosine);
        Filled filled;
        filled_cells(pixel, cosine, filled);
        for (int i = 0; i < kLast; ++i)
            for (int j = 0; j < kLast; ++j) draw_face(pixel, cosine, filled, i, j);
    }

    // White stays the current colour at the end of every pass, edges or not.
    Renk(WHITE);
    if (cizik) draw_edges(pixel);
}

void bezier_surface_scene() {
    transform_patch();
    SecmeMenusu();
    draw_patch();
}
