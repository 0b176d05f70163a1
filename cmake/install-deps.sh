#!/bin/sh
# Installs, with apt-get, whichever of the Debian packages the build, the
# tests and the window tests need are missing (`install-deps.sh web`: and
# those of the browser build). Does nothing when all are there. Where there
# is no dpkg and apt-get (not Debian or Ubuntu), it says so once and goes on:
# the packages are then the user's to install (README, Requirements).
set -e
if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
    echo "not a Debian or Ubuntu system: nothing installed; the README's Requirements name what the build needs" >&2
    exit 0
fi
packages="build-essential cmake pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev
libbenchmark-dev libx11-dev xvfb xdotool x11-utils valgrind clang libclang-rt-14-dev"
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
# With `web`, also what the browser build and its tests need (make web):
# chromium and firefox-esr (the tests run in both browsers), without the
# desktop services they recommend, and node with npm (a node installed
# otherwise, with its own npm, serves as well), which runs the site's
# compiler, the WebAssembly clang from npm (cmake/wasm/setup.sh).
web=""
if [ "$1" = web ]; then
    for p in chromium firefox-esr; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || web="$web $p"
    done
    command -v node >/dev/null || web="$web nodejs"
    command -v npm >/dev/null || web="$web npm"
fi
[ -z "$missing$web" ] && exit 0
echo "installing:$missing$web"
sudo=""
[ "$(id -u)" = 0 ] || sudo="sudo"
$sudo apt-get update -qq
[ -z "$missing" ] || DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing >/dev/null
[ -z "$web" ] || DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $web >/dev/null
