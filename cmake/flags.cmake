# Project-wide compile options. The programs' pixels depend on exact IEEE
# arithmetic: float stores, double arithmetic between them, no fused
# multiply-add. So the floating-point model stays strict, nothing is tuned
# for the building machine, and these flags are fixed.
add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math)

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

# Whole-program optimisation for the optimised GCC builds: each pass of a
# program is thousands of small calls across files (dogru, line, setcolor,
# the rasterizer), and inlining them across files takes about 5% off a
# pass. The code is generated at the link, so the strict floating-point
# options go there too. GCC 12 there takes the tests' std::string copies for
# overflows of the small-string buffer, a known false alarm.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT BGI_SANITIZE AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo)$")
  include(CheckIPOSupported)
  check_ipo_supported(RESULT BGI_LTO LANGUAGES CXX)
  if(BGI_LTO)
    set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
    add_link_options(-ffp-contract=off -fno-fast-math -fno-tree-slp-vectorize -Wno-stringop-overflow)
  endif()
endif()
