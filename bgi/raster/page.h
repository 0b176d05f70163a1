// page.h - the pages the layer draws on.
//
// A page is one whole picture of the 800 x 600 drawing area, pixels stored
// row after row as 0x00RRGGBB. Whoever draws owns its pages: the BGI calls
// four, with the state that says which is active and which is shown, and a
// replay its own.
#pragma once

#include <cstdint>

namespace bgi {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kPageCount = 4;

struct Page {
    std::uint32_t px[kHeight][kWidth];
};

// Whether n names a page; calls given any other number leave the pages as
// they were.
constexpr bool valid_page(int n) { return n >= 0 && n < kPageCount; }
void clear_page(Page& p);

}  // namespace bgi
