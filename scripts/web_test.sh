#!/usr/bin/env bash
# The tests of the web pages: scripts/web_test.sh [NATIVE_BUILD] (default build, built).
# Builds the pages into NATIVE_BUILD/web (scripts/web_build.sh; the WebAssembly is built
# once and reused by later runs), installs the test's npm packages from the committed
# package-lock.json when they are missing, and runs tests/web/ with node's test runner in
# headless Chromium. Every step has a time limit.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

native=$(realpath -m "${1:-build}")
web=$native/web
timeout 1800 scripts/web_build.sh "$web" "$native"

if ! (cd tests/web && npm ls --depth=0 >/dev/null 2>&1); then
    say "Installing the npm packages of the web tests (tests/web/package-lock.json)"
    (cd tests/web && timeout 600 npm ci --no-audit --no-fund --ignore-scripts)
fi

say "Testing the web pages in headless Chromium"
PC_WEB_DIR=$web PC_NATIVE_RUN=$native/run PC_CHROMIUM=$(command -v chromium) \
    timeout 900 node --test --test-reporter=spec tests/web/
