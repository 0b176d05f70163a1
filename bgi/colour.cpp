#include "bgi/colour.h"

namespace bgi {

namespace {

constexpr std::uint32_t kPalette[16] = {
    0x000000,  // BLACK
    0x0000FF,  // BLUE
    0x00FF00,  // GREEN
    0x00FFFF,  // CYAN
    0xFF0000,  // RED
    0xFF00FF,  // MAGENTA
    0xA52A2A,  // BROWN
    0xD3D3D3,  // LIGHTGRAY
    0x2F4F4F,  // DARKGRAY
    0xADD8E6,  // LIGHTBLUE
    0x20B2AA,  // LIGHTGREEN
    0xE0FFFF,  // LIGHTCYAN
    0xF08080,  // LIGHTRED
    0xDB7093,  // LIGHTMAGENTA
    0xFFFF00,  // YELLOW
    0xFFFFFF,  // WHITE
};

constexpr unsigned kRgbFlag = 0x4000000;

}  // namespace

std::uint32_t colour_rgb(int colour) {
    unsigned c = static_cast<unsigned>(colour);
    if (c & kRgbFlag) {
        // The word keeps red in its low byte; the page keeps it high.
        return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    }
    return kPalette[c & 15];
}

}  // namespace bgi
