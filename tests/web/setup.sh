#!/bin/sh
# Installs the browser tests' package (puppeteer-core, at the versions that
# package-lock.json pins) into $1, unless that very set is there already.
# No browser is downloaded: the tests drive Debian's chromium.
set -e
here=$(cd "$(dirname "$0")" && pwd)
dir=$1
[ -n "$dir" ] || { echo "usage: setup.sh DIR" >&2; exit 2; }
mkdir -p "$dir"
if cmp -s "$here/package-lock.json" "$dir/package-lock.json" && [ -f "$dir/node_modules/puppeteer-core/package.json" ]; then
    exit 0
fi
command -v npm >/dev/null || { echo "setup.sh: npm is missing (make deps installs it)" >&2; exit 1; }
cp "$here/package.json" "$here/package-lock.json" "$dir/"
cd "$dir"
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
