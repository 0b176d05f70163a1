#!/bin/sh
# Runs program $2 from build dir $1 in a window; with no display, runs it
# headless on its demo script instead and says where the pictures went.
set -e
build=$1
name=$2
exe="$build/bin/$name"
[ -x "$exe" ] || { echo "no program named '$name' (built ones: $(ls "$build/bin" | tr '\n' ' '))" >&2; exit 2; }
if [ -n "$DISPLAY" ] || [ -n "$WAYLAND_DISPLAY" ]; then
    status=0
    "$exe" || status=$?
    # Every program ends with status 1; anything else is a failure.
    [ "$status" = 1 ] && exit 0
    exit "$status"
fi
script=$(ls "$(dirname "$0")"/../*/demo/"$name".script 2>/dev/null | head -n 1)
[ -n "$script" ] || { echo "no display, and $name has no demo script to run headless" >&2; exit 2; }
out="$build/pictures/$name"
rm -rf "$out"
mkdir -p "$out"
script=$(cd "$(dirname "$script")" && pwd)/$(basename "$script")
echo "no display found (DISPLAY is not set): running $name headless on $script"
status=0
(cd "$out" && BGI_SCRIPT="$script" BGI_TRACE=trace.txt "$OLDPWD/$exe") || status=$?
[ "$status" = 1 ] || { echo "$name failed with status $status" >&2; exit 1; }
echo "pictures and trace written to $out:"
ls "$out"
