# Project-wide compile options. The programs' pixels depend on exact IEEE
# arithmetic: float stores, double arithmetic between them, no fused
# multiply-add. So the floating-point model stays strict, nothing is tuned
# for the building machine, and these flags are fixed.
add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math)

# The sites of the drawing calls (bgi/record/site.h) name files as the repo does,
# "surface/surface_render.cpp", not as the compiler was given them: the page's
# code panel finds a file by that path. Only __FILE__ and __builtin_FILE are
# mapped; the debug information keeps the full paths.
add_compile_options(-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)

# GCC 12's SLP vectorizer, at -O2 and above, was seen to drop the float rounding
# between two stages of the surface transforms and carry the double on, which
# moves pixels (clang and GCC at -O0/-O1 agree with each other). The rounding
# of every float store is part of the pictures, so it stays off.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-fno-tree-slp-vectorize)
endif()

if(BGI_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
