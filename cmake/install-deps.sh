#!/bin/sh
# Installs, with apt-get, whichever of the Debian packages the build, the
# tests, the window tests and the browser build need are missing. Does nothing when all are there.
set -e
packages="build-essential cmake pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev
libbenchmark-dev libx11-dev xvfb xdotool x11-utils valgrind clang libclang-rt-14-dev"
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
# The browser build and its tests (make web): Debian's emscripten and
# chromium, without the desktop services they recommend, and node with npm
# (a node installed otherwise, with its own npm, serves as well).
web=""
for p in emscripten chromium; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || web="$web $p"
done
command -v node >/dev/null || web="$web nodejs"
command -v npm >/dev/null || web="$web npm"
[ -z "$missing$web" ] && exit 0
echo "installing:$missing$web"
sudo=""
[ "$(id -u)" = 0 ] || sudo="sudo"
$sudo apt-get update -qq
[ -z "$missing" ] || DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing >/dev/null
[ -z "$web" ] || DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $web >/dev/null
