// sdl_reference.h - the same calls drawn by SDL2's software renderer, the
// peer our rasterizer is timed against.
//
// One 800 x 600 SDL_Surface with SDL_CreateSoftwareRenderer: clearviewport is
// SDL_RenderClear, a line SDL_RenderDrawLine, a rectangle SDL_RenderDrawRect,
// a polygon a fan of triangles through SDL_RenderGeometry (a quad: two) plus
// its closed outline through SDL_RenderDrawLines; a drawing call SDL has no
// peer for, by our rasterizer onto SDL's surface. Page numbers are ignored:
// there is only the one surface. SDL's pixels are not ours (other rules at
// the ends and edges); only the work is the same.
#pragma once

#include <string>
#include <vector>

#include "bgi/replay/recording.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace bgi::replay {

class SdlReference {
public:
    SdlReference() = default;
    SdlReference(const SdlReference&) = delete;
    SdlReference& operator=(const SdlReference&) = delete;
    ~SdlReference();

    // Creates the surface and renderer, sized for r's largest polygon.
    bool open(const Recording& r, std::string& error);
    // Draws calls [begin, end) from the colours in state, and waits until
    // SDL has put every pixel on the surface.
    void draw(const Recording& r, std::size_t begin, std::size_t end, State state);

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<unsigned char> vertices_;  // SDL_Vertex storage
    std::vector<int> indices_;
    std::vector<int> points_;              // SDL_Point storage, x y pairs
};

}  // namespace bgi::replay
