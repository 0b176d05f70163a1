// colour.h - BGI colour values to the RGB the layer shows.
//
// 0-15: the palette (BLACK 0,0,0 ... WHITE 255,255,255; not the EGA values).
// Bit 26 set: an RGB colour word, red bits 0-7, green 8-15, blue 16-23; the
// other high bits are ignored. Anything else: palette entry (value & 15).
#pragma once

#include <cstdint>

// The BGI names of the palette, the fill patterns and the RGB colour word,
// as the programs write them.
enum colors {
    BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, LIGHTGRAY,
    DARKGRAY, LIGHTBLUE, LIGHTGREEN, LIGHTCYAN, LIGHTRED, LIGHTMAGENTA, YELLOW, WHITE
};

enum fill_styles { EMPTY_FILL, SOLID_FILL };

// Builds an RGB colour word.
constexpr int COLOR(int r, int g, int b) {
    return 0x4000000 | (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}

namespace bgi {

// The palette's names as text, in the order of enum colors: how a tool
// names a colour, as the page does (which reads them from the enum).
inline constexpr const char* kColourNames[16] = {
    "BLACK",    "BLUE",      "GREEN",      "CYAN",      "RED",      "MAGENTA",      "BROWN",  "LIGHTGRAY",
    "DARKGRAY", "LIGHTBLUE", "LIGHTGREEN", "LIGHTCYAN", "LIGHTRED", "LIGHTMAGENTA", "YELLOW", "WHITE"};

// The palette's colours, in the order of enum colors. The site's rules.js
// and palette.css take both from here (web/site_rules.mjs reads them).
inline constexpr std::uint32_t kPalette[16] = {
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

// 0x00RRGGBB of a colour value.
inline std::uint32_t colour_rgb(int colour) {
    const unsigned c = static_cast<unsigned>(colour);
    if (c & 0x4000000) {
        // The word keeps red in its low byte; the page keeps it high.
        return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    }
    return kPalette[c & 15];
}

}  // namespace bgi
