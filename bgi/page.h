// page.h - the pages the layer draws on.
//
// A page is one whole picture of the 800 x 600 drawing area, pixels stored
// row after row as 0x00RRGGBB. The layer owns four of them, for the life of
// the process; they start black.
#pragma once

#include <cstdint>

namespace bgi {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kPageCount = 4;

struct Page {
    std::uint32_t px[kHeight][kWidth];
};

extern Page pages[kPageCount];  // zero-initialised: black

// Page number n, 0 <= n < kPageCount.
inline Page& page(int n) { return pages[n]; }
void clear_page(Page& p);

}  // namespace bgi
