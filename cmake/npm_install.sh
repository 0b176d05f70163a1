#!/bin/sh
# npm_install.sh FROM DIR PACKAGE - installs the npm packages of
# FROM/package.json, at the versions FROM/package-lock.json pins, into DIR,
# unless that very set is there already (DIR's lock the same, PACKAGE
# installed). The browser tests' packages and the site's toolchain install
# so; no browser is downloaded.
set -e
from=$1
dir=$2
package=$3
[ -n "$package" ] || { echo "usage: npm_install.sh FROM DIR PACKAGE" >&2; exit 2; }
mkdir -p "$dir"
if cmp -s "$from/package-lock.json" "$dir/package-lock.json" && [ -f "$dir/node_modules/$package/package.json" ]; then
    exit 0
fi
command -v npm >/dev/null || { echo "npm_install.sh: npm is missing (make deps installs it)" >&2; exit 1; }
cp "$from/package.json" "$from/package-lock.json" "$dir/"
cd "$dir"
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
