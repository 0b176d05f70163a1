// colour.h - BGI colour values to the RGB the layer shows.
//
// 0-15: the palette (BLACK 0,0,0 ... WHITE 255,255,255; not the EGA values).
// Bit 26 set: an RGB colour word, red bits 0-7, green 8-15, blue 16-23; the
// other high bits are ignored. Anything else: palette entry (value & 15).
#pragma once

#include <cstdint>

namespace bgi {

// 0x00RRGGBB of a colour value.
std::uint32_t colour_rgb(int colour);

}  // namespace bgi
