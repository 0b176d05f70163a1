# Project-wide compile options. The programs' pixels depend on exact IEEE
# arithmetic: float stores, double arithmetic between them, no fused
# multiply-add, so the flags below are fixed and nothing may add -ffast-math
# or -march=native.
add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math)

if(BGI_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
