#!/bin/sh
# Installs the browser tests' packages (puppeteer-core and axe-core, at the
# versions package-lock.json pins) into $1, unless they are there already.
# No browser is downloaded: the tests drive Debian's chromium and firefox-esr.
here=$(cd "$(dirname "$0")" && pwd)
[ -n "$1" ] || { echo "usage: setup.sh DIR" >&2; exit 2; }
exec sh "$here/../../cmake/npm_install.sh" "$here" "$1" puppeteer-core
