// colour.h - BGI colour values to the RGB the layer shows.
//
// 0-15: the palette (BLACK 0,0,0 ... WHITE 255,255,255; not the EGA values).
// Bit 26 set: an RGB colour word, red bits 0-7, green 8-15, blue 16-23; the
// other high bits are ignored. Anything else: palette entry (value & 15).
#pragma once

#include <cstdint>
#include <iterator>

// The palette, each colour once: its BGI name and the RGB the layer shows
// for it, palette numbers 0 to 15 in order. The programs' names (enum
// colors), the names as text and the colours (kPalette) are made from it
// here, and the site's rules.js and palette.css from these lines
// (web/site_rules.mjs reads them).
#define BGI_PALETTE(COLOUR)        \
    COLOUR(BLACK, 0x000000)        \
    COLOUR(BLUE, 0x0000FF)         \
    COLOUR(GREEN, 0x00FF00)        \
    COLOUR(CYAN, 0x00FFFF)         \
    COLOUR(RED, 0xFF0000)          \
    COLOUR(MAGENTA, 0xFF00FF)      \
    COLOUR(BROWN, 0xA52A2A)        \
    COLOUR(LIGHTGRAY, 0xD3D3D3)    \
    COLOUR(DARKGRAY, 0x2F4F4F)     \
    COLOUR(LIGHTBLUE, 0xADD8E6)    \
    COLOUR(LIGHTGREEN, 0x20B2AA)   \
    COLOUR(LIGHTCYAN, 0xE0FFFF)    \
    COLOUR(LIGHTRED, 0xF08080)     \
    COLOUR(LIGHTMAGENTA, 0xDB7093) \
    COLOUR(YELLOW, 0xFFFF00)       \
    COLOUR(WHITE, 0xFFFFFF)

// The BGI names of the palette, the fill patterns and the RGB colour word,
// as the programs write them.
enum colors {
#define BGI_COLOUR_NAME(name, rgb) name,
    BGI_PALETTE(BGI_COLOUR_NAME)
#undef BGI_COLOUR_NAME
};

enum fill_styles { EMPTY_FILL, SOLID_FILL };

// Builds an RGB colour word.
constexpr int COLOR(int r, int g, int b) {
    return 0x4000000 | (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}

namespace bgi {

// The palette's colours by palette number: how a tool names a colour, as
// the page does.
struct PaletteColour {
    const char* name;
    std::uint32_t rgb;  // 0x00RRGGBB
};
inline constexpr PaletteColour kPalette[] = {
#define BGI_COLOUR_ENTRY(name, rgb) {#name, rgb},
    BGI_PALETTE(BGI_COLOUR_ENTRY)
#undef BGI_COLOUR_ENTRY
};
static_assert(std::size(kPalette) == 16, "the palette's 16 colours");

// 0x00RRGGBB of a colour value.
inline std::uint32_t colour_rgb(int colour) {
    const unsigned c = static_cast<unsigned>(colour);
    if (c & 0x4000000) {
        // The word keeps red in its low byte; the page keeps it high.
        return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    }
    return kPalette[c & 15].rgb;
}

}  // namespace bgi
