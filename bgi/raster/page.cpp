/*
 * Blanks a whole page to black.
 */
#include "bgi/raster/page.h"

#include <algorithm>

namespace bgi {

// Rows are contiguous, so one run covers all 480000 pixels.
void clear_page(Page& p) { std::fill(&p.px[0][0], &p.px[0][0] + kWidth * kHeight, 0u); }

}  // namespace bgi
