#!/bin/sh
# run.sh BUILD NAME - runs program NAME from build dir BUILD in a window; with
# no display, runs it headless on its demo script instead, says where its
# picture went and that the browser's page is the interactive way.
# run.sh --check NAME - only says whether NAME is one of the programs, so that
# `make run` stops on a wrong name before it installs or builds anything
# (with no cmake yet to read programs.json, it says nothing: `make run` asks
# again once the set-up has installed it).
set -e
here=$(dirname "$0")
programs=$(cmake -DPRINT=names -P "$here/programs.cmake" 2>/dev/null | tr '\n' ' ' | sed 's/ $//') || programs=

known() {
    [ -n "$programs" ] || { command -v cmake >/dev/null || return 0; echo "cannot read programs.json" >&2; exit 2; }
    for p in $programs; do
        [ "$p" = "$1" ] && return 0
    done
    echo "no program named '$1'" >&2
    echo "the programs: $programs" >&2
    exit 2
}

if [ "$1" = --check ]; then
    known "$2"
    exit 0
fi
build=$1
name=$2
known "$name"
exe="$build/bin/$name"
[ -x "$exe" ] || { echo "$name is not built in $build (make run P=$name builds it)" >&2; exit 2; }
if [ -n "$DISPLAY" ] || [ -n "$WAYLAND_DISPLAY" ]; then
    status=0
    "$exe" || status=$?
    # Every program ends with status 1; anything else is a failure.
    [ "$status" = 1 ] && exit 0
    exit "$status"
fi
script=$(cmake -DPRINT=scripts -P "$here/programs.cmake" | sed -n "s/^$name //p")
[ -f "$here/../$script" ] || { echo "no display, and $name has no demo script to run headless" >&2; exit 2; }
script=$here/../$script
out="$build/pictures/$name"
rm -rf "$out"
mkdir -p "$out"
script=$(cd "$(dirname "$script")" && pwd)/$(basename "$script")
exe=$(cd "$build/bin" && pwd)/$name
echo "no display found (DISPLAY is not set): running $name headless on $script"
status=0
(cd "$out" && BGI_SCRIPT="$script" BGI_TRACE=trace.txt "$exe") || status=$?
[ "$status" = 1 ] || { echo "$name failed with status $status" >&2; exit 1; }
out=$(cd "$out" && pwd)
# The demo's picture is what a window would have shown at its end; the
# interactive way without a display is the browser's page.
for picture in "$out"/*.png; do
    [ -f "$picture" ] && echo "the demo's picture: $picture"
done
echo "its trace: $out/trace.txt"
echo "to use $name with the mouse without a display: make serve-web, and open $name's page in a browser"
