/*
 * Draws a recording's calls with SDL's software renderer on one surface in memory. open makes the
 * surface and the renderer and sizes the scratch buffers from the recording; draw then walks a
 * range of calls, keeps the drawing state up to date and hands the drawing to SDL where it has a
 * peer. draw does not grow the buffers, so it needs an open that succeeded, on a recording whose
 * largest polygon is no smaller than those it draws.
 */
#include "bgi/replay/sdl_reference.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "bgi/raster/colour.h"

namespace bgi::replay {

namespace {

void set_colour(SDL_Renderer* r, std::uint32_t rgb) {
    SDL_SetRenderDrawColor(r, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 255);
}

}  // namespace

SdlReference::~SdlReference() {
    // The renderer goes first, as it draws into the surface.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool SdlReference::open(const Recording& r, std::string& error) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    // Without a surface renderer_ is still null, so this one test covers both failures.
    if (!renderer_) {
        error = std::string("cannot make SDL's software renderer: ") + SDL_GetError();
        return false;
    }
    int most = 0;
    for (const Call& c : r.calls) most = std::max(most, c.corner_count);
    // A largest polygon of 4 corners needs 4 vertices, 6 indices for its 2 triangles and 10 ints
    // for 5 points, the first corner being repeated to close the outline.
    vertices_.resize(sizeof(SDL_Vertex) * std::max(most, 1));
    indices_.resize(3 * std::max(most - 2, 1));
    points_.resize(2 * (most + 1));
    return true;
}

// s is a copy, so the caller can draw the same calls again from an unchanged state.
void SdlReference::draw(const Recording& r, std::size_t begin, std::size_t end, State s) {
    auto* vertices = reinterpret_cast<SDL_Vertex*>(vertices_.data());
    auto* points = reinterpret_cast<SDL_Point*>(points_.data());
    static_assert(sizeof(SDL_Point) == 2 * sizeof(int));
    for (std::size_t i = begin; i < end; ++i) {
        const Call& c = r.calls[i];
        const CallEntry& e = entry(c.kind);
        // The state moves on before the test below, so that calls which draw nothing still set the
        // colours for later ones.
        if (e.set) e.set(s, c);
        if (e.does != Does::Draws) continue;
        switch (c.kind) {
            case Call::Clear:
                set_colour(renderer_, 0);
                SDL_RenderClear(renderer_);
                break;
            case Call::Line:
                set_colour(renderer_, colour_rgb(s.colour));
                SDL_RenderDrawLine(renderer_, c.a[0], c.a[1], c.a[2], c.a[3]);
                break;
            case Call::Rectangle: {
                set_colour(renderer_, colour_rgb(s.colour));
                // SDL_Rect holds a width, which two far corners overflow:
                // corners off the surface move to just outside it, where
                // the edges through them still draw nothing.
                const int left = std::clamp(std::min(c.a[0], c.a[2]), -1, kWidth);
                const int right = std::clamp(std::max(c.a[0], c.a[2]), -1, kWidth);
                const int top = std::clamp(std::min(c.a[1], c.a[3]), -1, kHeight);
                const int bottom = std::clamp(std::max(c.a[1], c.a[3]), -1, kHeight);
                // Both corners belong to the rectangle, hence the + 1: from 10 to 14 is 5 wide.
                const SDL_Rect rect = {left, top, right - left + 1, bottom - top + 1};
                SDL_RenderDrawRect(renderer_, &rect);
                break;
            }
            case Call::Polygon: {
                const int n = c.corner_count;
                // With no corners, k % n below would divide by zero.
                if (n < 1) break;
                const int* pts = r.corners.data() + c.corners_at;
                const std::uint32_t fill = fill_rgb(s);
                const SDL_Color colour = {static_cast<Uint8>(fill >> 16), static_cast<Uint8>(fill >> 8),
                                          static_cast<Uint8>(fill), 255};
                for (int k = 0; k < n; ++k)
                    vertices[k] = {{static_cast<float>(pts[2 * k]), static_cast<float>(pts[2 * k + 1])},
                                   colour, {0, 0}};
                // The triangles fan out from corner 0: a quad gives 0 1 2 and 0 2 3.
                for (int k = 0; k + 2 < n; ++k) {
                    indices_[3 * k] = 0;
                    indices_[3 * k + 1] = k + 1;
                    indices_[3 * k + 2] = k + 2;
                }
                if (n >= 3) SDL_RenderGeometry(renderer_, nullptr, vertices, n, indices_.data(), 3 * (n - 2));
                // k runs up to n, where k % n is 0 again, which closes the outline.
                for (int k = 0; k <= n; ++k) points[k] = {pts[2 * (k % n)], pts[2 * (k % n) + 1]};
                set_colour(renderer_, colour_rgb(s.colour));
                SDL_RenderDrawLines(renderer_, points, n + 1);
                break;
            }
            default: {
                // A call SDL has no peer for is drawn by ours onto SDL's
                // surface (its rows of 800 words are a page's), once SDL has
                // put what came before it there.
                SDL_RenderFlush(renderer_);
                PageTarget t(*static_cast<Page*>(surface_->pixels));
                draw_call(c, r.corners.data(), s, t);
                break;
            }
        }
    }
    // SDL may keep commands in a batch; without the flush, draw could return with pixels still to
    // be written.
    SDL_RenderFlush(renderer_);
}

}  // namespace bgi::replay
