# toolchain.cmake - the site's toolchain (make web): the WebAssembly clang of
# @yowasp/clang, run by node, compiling and linking for wasm32-wasip1, so that
# the pages are built by the compiler that a page can carry.
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/wasm/toolchain.cmake -DBGI_WASM_TOOLS=DIR ...
#
# DIR is where cmake/wasm/setup.sh installed the packages. The compiler and
# the archiver are small scripts written into the build folder, each running
# cmake/wasm/run.mjs; the archiver (llvm-ar) writes the archive's index
# itself, so ranlib has nothing left to do. BGI_WEB is set for the CMakeLists that build
# the page's backend instead of the window's.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(BGI_WEB ON)
set(BGI_WASM_TARGET wasm32-wasip1)

if(NOT BGI_WASM_TOOLS)
  message(FATAL_ERROR "toolchain.cmake: -DBGI_WASM_TOOLS=DIR (where cmake/wasm/setup.sh installed the toolchain) is missing")
endif()
# The try_compile projects of CMake's checks see the same settings.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BGI_WASM_TOOLS)
find_program(BGI_NODE NAMES node nodejs REQUIRED)

set(_bgi_tools ${CMAKE_BINARY_DIR}/wasm-tools)
foreach(tool clang++ ar)
  file(WRITE ${_bgi_tools}/${tool}
       "#!/bin/sh\nexec \"${BGI_NODE}\" \"${CMAKE_CURRENT_LIST_DIR}/run.mjs\" \"${BGI_WASM_TOOLS}/node_modules\" ${tool} \"$@\"\n")
  file(CHMOD ${_bgi_tools}/${tool} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
       WORLD_READ WORLD_EXECUTE)
endforeach()
set(CMAKE_CXX_COMPILER ${_bgi_tools}/clang++)
set(CMAKE_CXX_COMPILER_TARGET ${BGI_WASM_TARGET})
set(CMAKE_AR ${_bgi_tools}/ar CACHE FILEPATH "")
find_program(BGI_TRUE true REQUIRED)
set(CMAKE_RANLIB ${BGI_TRUE} CACHE FILEPATH "")
# A WASI program has no exceptions to throw: the C++ library is built without.
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions")
