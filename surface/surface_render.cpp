#include "surface/surface_render.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Both fill passes draw a quad only when all four corners are on the page:
// bit j is set for each quad (i, j) that is.
unsigned long long quads_ok(const PointPixels& pixels, int i, int next) {
    const unsigned long long both = pixels.corner_ok[i] & pixels.corner_ok[next];
    return both & both >> 1;
}

// The side and shade of a quad whose away/toward test and normal's c are known.
Face face_of(Side side, int s) {
    if (side == Side::away) return {Side::away, COLOR(s, s, 200)};
    if (side == Side::toward) return {Side::toward, COLOR(s, s, 255)};
    return {Side::neither, 0};
}

#if defined(__SSE2__)

// Two points per register, one in each double lane. Packed add, sub, mul,
// div and sqrt round lane by lane exactly as the scalar ones, and so does
// cvtpd2ps as a float store: every value below is the scalar formula's.
struct Lanes {
    __m128d x, y, z;
};

// Points a and b: x and y of both with two 8-byte loads, then the z's.
Lanes load_lanes(const Point3& a, const Point3& b) {
    __m128 xy = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&a.x));
    xy = _mm_loadh_pi(xy, reinterpret_cast<const __m64*>(&b.x));
    const __m128 z = _mm_unpacklo_ps(_mm_load_ss(&a.z), _mm_load_ss(&b.z));
    return {_mm_cvtps_pd(_mm_shuffle_ps(xy, xy, _MM_SHUFFLE(3, 1, 2, 0))),
            _mm_cvtps_pd(_mm_shuffle_ps(xy, xy, _MM_SHUFFLE(2, 0, 3, 1))), _mm_cvtps_pd(z)};
}

// A double stored as a float and read back.
__m128d single(__m128d v) { return _mm_cvtps_pd(_mm_cvtpd_ps(v)); }

void compute_pixels_sse2(const Grid& view, PointPixels& out) {
    const __m128d x_shift = _mm_set1_pd(xKaydir), y_shift = _mm_set1_pd(yKaydir);
    const __m128d rows = _mm_set1_pd(600), eye = _mm_set1_pd(kEyeDepth), zero = _mm_setzero_pd();
    const __m128d all = _mm_castsi128_pd(_mm_set1_epi32(-1));
    for (int i = 0; i < kRing; ++i) {
        out.corner_ok[i] = 0;
        for (int j = 0; j < kAlong; j += 2) {
            const Point3& a = view[i][j];
            const Point3& b = view[i][j + 1];
            const Lanes p = load_lanes(a, b);
            const __m128d x = _mm_add_pd(x_shift, p.x);
            const __m128d y_up = _mm_add_pd(y_shift, p.y);
            const __m128d y_down = _mm_sub_pd(rows, y_up);
            const __m128d seen = egik ? _mm_cmpgt_pd(_mm_sub_pd(eye, p.z), zero) : all;
            const __m128d x_ok = _mm_and_pd(seen, in_pixel_range(x));
            const int corner_ok = _mm_movemask_pd(_mm_and_pd(x_ok, in_pixel_range(y_down)));
            const int end_ok = _mm_movemask_pd(_mm_and_pd(x_ok, in_pixel_range(y_up)));
            alignas(16) int xs[4], downs[4], ups[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(xs), _mm_cvttpd_epi32(x));
            _mm_store_si128(reinterpret_cast<__m128i*>(downs), _mm_cvttpd_epi32(y_down));
            _mm_store_si128(reinterpret_cast<__m128i*>(ups), _mm_cvttpd_epi32(y_up));
            out.corner[i][j + 0] = {xs[0], downs[0], true};
            out.corner[i][j + 1] = {xs[1], downs[1], true};
            out.end[i][j + 0] = {xs[0], ups[0], true};
            out.end[i][j + 1] = {xs[1], ups[1], true};
            // A lane off the page takes the scalar test, which says no to it
            // exactly as before.
            if ((corner_ok & end_ok) != 3)
                for (int lane = 0; lane < 2; ++lane) {
                    const Point3& point = lane == 0 ? a : b;
                    Pixel& c = out.corner[i][j + lane];
                    if (!(corner_ok >> lane & 1)) c.ok = fill_corner(point, c.x, c.y);
                    Pixel& e = out.end[i][j + lane];
                    if (!(end_ok >> lane & 1)) e.ok = edge_end(point, e.x, e.y);
                }
            out.corner_ok[i] |= static_cast<unsigned long long>(corner_ok) << j;
        }
    }
}

// The blue of each fill pass's ramp, by Side.
constexpr int kBlue[3] = {0, 200, 255};

// Quads (i, j) and (i + 1, j) side by side, i even: 25 pairs per j. Each
// ring pair takes two loops: first the side and normal of every quad, then
// the square roots, divisions and shades. A quad's square root waits on a
// long chain of roundings; kept apart, the roots of many quads overlap.
void compute_faces_sse2(const Grid& view, const PointPixels& pixels, Faces& out) {
    const __m128d zero = _mm_setzero_pd(), sign = _mm_set1_pd(-0.0);
    const __m128d away_scale = _mm_set1_pd(-200), toward_scale = _mm_set1_pd(255);
    __m128d away[kAlong - 1], toward[kAlong - 1], normal_z[kAlong - 1], square_sum[kAlong - 1];
    for (int i = 0; i < kRing; i += 2) {
        const int next = i + 1, after = (i + 2) % kRing;
        // Corner (i, j + 1) of one quad is corner (i, j) of the next.
        Lanes p00 = load_lanes(view[i][0], view[next][0]);
        for (int j = 0; j < kAlong - 1; ++j) {
            const Lanes p01 = load_lanes(view[i][j + 1], view[next][j + 1]);
            const Lanes p10 = load_lanes(view[next][j], view[after][j]);

            const Lanes d1 = {_mm_sub_pd(p01.x, p00.x), _mm_sub_pd(p01.y, p00.y), _mm_sub_pd(p01.z, p00.z)};
            const Lanes d2 = {_mm_sub_pd(p00.x, p10.x), _mm_sub_pd(p00.y, p10.y), _mm_sub_pd(p00.z, p10.z)};
            // (p10.x - p00.x) * (p00.y - p01.y) is d2.x * d1.y: both factors
            // only change sign, rounding alike, and lhs and rhs are only
            // compared (where 0 and -0 are equal).
            const __m128d lhs = _mm_mul_pd(d2.x, d1.y);
            const __m128d rhs = _mm_mul_pd(d2.y, d1.x);
            away[j] = _mm_cmpgt_pd(lhs, rhs);
            toward[j] = _mm_cmpgt_pd(rhs, lhs);

            const Lanes e1 = {single(d1.x), single(d1.y), single(d1.z)};
            const Lanes e2 = {single(d2.x), single(d2.y), single(d2.z)};
            const __m128d nx = single(_mm_sub_pd(_mm_mul_pd(e1.y, e2.z), _mm_mul_pd(e2.y, e1.z)));
            const __m128d ny =
                single(_mm_add_pd(_mm_mul_pd(_mm_xor_pd(e1.x, sign), e2.z), _mm_mul_pd(e2.x, e1.z)));
            const __m128d nz = single(_mm_sub_pd(_mm_mul_pd(e1.x, e2.y), _mm_mul_pd(e2.x, e1.y)));
            normal_z[j] = nz;
            square_sum[j] = _mm_add_pd(_mm_add_pd(_mm_mul_pd(nx, nx), _mm_mul_pd(ny, ny)), _mm_mul_pd(nz, nz));
            p00 = p01;
        }

        const unsigned long long drawn_here = quads_ok(pixels, i, next), drawn_next = quads_ok(pixels, next, after);
        for (int j = 0; j < kAlong - 1; ++j) {
            const __m128d length = _mm_sqrt_pd(square_sum[j]);
            const __m128d lit = _mm_cmpgt_pd(length, zero);
            const __m128d c = single(_mm_div_pd(normal_z[j], length));
            const __m128d is_away = _mm_and_pd(_mm_and_pd(away[j], lit), _mm_cmple_pd(c, zero));
            const __m128d is_toward = _mm_and_pd(_mm_and_pd(toward[j], lit), _mm_cmpge_pd(c, zero));
            const __m128d scale =
                _mm_or_pd(_mm_and_pd(is_away, away_scale), _mm_andnot_pd(is_away, toward_scale));
            alignas(16) int s[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(s), _mm_cvttpd_epi32(_mm_mul_pd(scale, c)));

            const int drawn = static_cast<int>((drawn_here >> j & 1) | (drawn_next >> j & 1) << 1);
            const int away_bits = _mm_movemask_pd(is_away) & drawn;
            const int toward_bits = _mm_movemask_pd(is_toward) & drawn;
            // Side::away is 1 and Side::toward 2; a quad is at most one.
            const int side0 = (away_bits & 1) | (toward_bits & 1) << 1;
            const int side1 = (away_bits >> 1) | (toward_bits & 2);
            out[i][j] = {static_cast<Side>(side0), side0 ? COLOR(s[0], s[0], kBlue[side0]) : 0};
            out[next][j] = {static_cast<Side>(side1), side1 ? COLOR(s[1], s[1], kBlue[side1]) : 0};
        }
    }
}

#endif

// The orientation test on the projected corners picks the side; the sign
// of the normal's z must agree, so a nearly edge-on quad whose rounding
// disagrees is filled in neither pass.
[[maybe_unused]] Face shade(const Point3& p00, const Point3& p01, const Point3& p10) {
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
        return face_of(Side::away, static_cast<int>(-200 * static_cast<double>(c)));
    }
    if (!(c >= 0)) return {Side::neither, 0};
    return face_of(Side::toward, static_cast<int>(255 * static_cast<double>(c)));
}

// Whether quad (i2, j2) is filled after quad (i, j) of pass `side`: the
// away pass comes first, and within a pass i is outer and j inner.
bool filled_later(const Faces& faces, Side side, int i, int j, int i2, int j2) {
    const Side other = faces[i2][j2].side;
    // In the other pass (later only if that is the toward pass), or in none.
    if (other != side) return other == Side::toward;
    return i2 > i || (i2 == i && j2 > j);
}

// One fill pass over all quads of one side, i outer and j inner.
void fill_pass(const PointPixels& pixels, const Faces& faces, Side side) {
    for (int i = 0; i < kRing; ++i) {
        const int next = (i + 1) % kRing;
        const int previous = (i + kRing - 1) % kRing;
        for (int j = 0; j < kAlong - 1; ++j) {
            const Face& face = faces[i][j];
            if (face.side != side) continue;
            const Pixel& p00 = pixels.corner[i][j];
            const Pixel& p01 = pixels.corner[i][j + 1];
            const Pixel& p11 = pixels.corner[next][j + 1];
            const Pixel& p10 = pixels.corner[next][j];
            int corners[8] = {p00.x, p00.y, p01.x, p01.y, p11.x, p11.y, p10.x, p10.y};
            // A side that the quad beyond it outlines after its own fill,
            // between the same two corners, is left to that quad: this
            // one's drawing of it would not show.
            unsigned shared = 0;
            if (filled_later(faces, side, i, j, previous, j)) shared |= 1u;                      // p00 to p01
            if (j + 1 < kAlong - 1 && filled_later(faces, side, i, j, i, j + 1)) shared |= 2u;  // p01 to p11
            if (filled_later(faces, side, i, j, next, j)) shared |= 4u;                          // p11 to p10
            if (j > 0 && filled_later(faces, side, i, j, i, j - 1)) shared |= 8u;                // p10 to p00
            Renk(face.colour);
            fillpoly_sharing(4, corners, shared);
        }
    }
}

// Along the axis and around it for each point, then the last ring segment
// at the far rim: every edge of the closed tube once. Flattened: each of
// the 4 950 short lines is drawn in the loop itself, not through a call.
[[gnu::flatten]] void draw_edges(const PointPixels& pixels) {
    auto edge = [&](const Pixel& a, const Pixel& b) {
        if (a.ok && b.ok) dogru(a.x, a.y, b.x, b.y);
    };
    const auto& end = pixels.end;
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

void compute_pixels(const Grid& view, PointPixels& out) {
#if defined(__SSE2__)
    compute_pixels_sse2(view, out);
#else
    for (int i = 0; i < kRing; ++i) {
        out.corner_ok[i] = 0;
        for (int j = 0; j < kAlong; ++j) {
            Pixel& c = out.corner[i][j];
            c.ok = fill_corner(view[i][j], c.x, c.y);
            out.corner_ok[i] |= static_cast<unsigned long long>(c.ok) << j;
            Pixel& e = out.end[i][j];
            e.ok = edge_end(view[i][j], e.x, e.y);
        }
    }
#endif
}

void compute_faces(const Grid& view, const PointPixels& pixels, Faces& out) {
#if defined(__SSE2__)
    compute_faces_sse2(view, pixels, out);
#else
    for (int i = 0; i < kRing; ++i) {
        const int next = (i + 1) % kRing;
        const unsigned long long drawn = quads_ok(pixels, i, next);
        for (int j = 0; j < kAlong - 1; ++j)
            out[i][j] = drawn >> j & 1 ? shade(view[i][j], view[i][j + 1], view[next][j])
                                                 : Face{Side::neither, 0};
    }
#endif
}

void draw_surface(const Grid& view) {
    setcolor(DARKGRAY);
    dogru(0, yKaydir, 800, yKaydir);
    dogru(xKaydir, 0, xKaydir, 600);
    if (!boya && !cizik) return;
    // Each point's corner and end, and each quad's side and shade, are
    // worked out once and used by both fill passes and the edges.
    PointPixels pixels;
    compute_pixels(view, pixels);
    if (boya) {
        Faces faces;
        compute_faces(view, pixels, faces);
        fill_pass(pixels, faces, Side::away);
        fill_pass(pixels, faces, Side::toward);
    }
    if (cizik) draw_edges(pixels);
}

void SahneCiz(SurfaceMesh& mesh) {
    build_mesh(mesh);
    SecmeMenusu();
    draw_surface(mesh.view);
}
