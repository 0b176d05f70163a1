#!/bin/sh
# Installs the site's toolchain (the WebAssembly clang and binaryen, at the
# versions package-lock.json pins) into $1, unless they are there already.
# make web runs it before CMake, which finds the compiler there.
here=$(cd "$(dirname "$0")" && pwd)
[ -n "$1" ] || { echo "usage: setup.sh DIR" >&2; exit 2; }
exec sh "$here/../npm_install.sh" "$here" "$1" @yowasp/clang
