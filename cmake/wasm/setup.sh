#!/bin/sh
# Installs the site's toolchain (the WebAssembly clang and binaryen, at the
# versions that package-lock.json pins) into $1, unless that very set is
# there already. make web runs it before CMake, which finds the compiler there.
set -e
here=$(cd "$(dirname "$0")" && pwd)
dir=$1
[ -n "$dir" ] || { echo "usage: setup.sh DIR" >&2; exit 2; }
mkdir -p "$dir"
if cmp -s "$here/package-lock.json" "$dir/package-lock.json" && [ -f "$dir/node_modules/@yowasp/clang/package.json" ]; then
    exit 0
fi
command -v npm >/dev/null || { echo "setup.sh: npm is missing (make web installs it)" >&2; exit 1; }
cp "$here/package.json" "$here/package-lock.json" "$dir/"
cd "$dir"
npm ci --no-audit --no-fund --loglevel=error
