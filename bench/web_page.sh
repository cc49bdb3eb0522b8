#!/bin/sh
# The web page's figures beside the native window's (bench/web_page.js): builds the pages
# of NATIVE_BUILD (default build, built) and the test's npm packages when missing, then
# plays a whole game of shooter in headless Chromium (by the demo player, then its keys
# again as keys and as touches of the keypad) and in a native window under Xvfb.
# Usage: bench/web_page.sh [NATIVE_BUILD]. Needs Xvfb (Debian package xvfb).
set -eu
cd "$(dirname "$0")/.."
native=$(realpath -m "${1:-build}")
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (apt-get install xvfb)" >&2; exit 1; }
scripts/web_build.sh "$native/web" "$native" >/dev/null
[ -d tests/web/node_modules/puppeteer-core ] ||
    (cd tests/web && npm ci --no-audit --no-fund --ignore-scripts >/dev/null)
exec timeout 900 node bench/web_page.js "$native/web" "$native/run"
