#!/bin/sh
# Writes the README's screenshots of hurdles and crates into
# docs/screenshots/, from headless runs of the staged programs with the demo player.
# Usage: scripts/readme_screenshots.sh [RUN_DIR] (default: build/run).
set -eu
cd "$(dirname "$0")/.."
run_dir=$(cd "${1:-build/run}" && pwd)
out=$(pwd)/docs/screenshots
mkdir -p "$out"

shot() {  # shot PROGRAM "KEYS" MS:NAME...
    program=$1 keys=$2
    shift 2
    args=""
    for s in "$@"; do args="$args --screenshot ${s%%:*}:$out/${s#*:}.png"; done
    # shellcheck disable=SC2086
    (cd "$run_dir" && ./"$program" --headless --seed 1 --autoplay --keys "$keys" \
        --max-ms 200000 $args >/dev/null 2>&1) || true
}

for program in hurdles crates; do
    [ -x "$run_dir/$program" ] || { echo "$run_dir/$program is not built" >&2; exit 1; }
done
shot hurdles "wait:8000 Space wait:1200 Right wait:300 Down wait:300 Down" \
    6400:hurdles-title 11000:hurdles-options
shot hurdles "wait:8000 Space wait:2000 Enter" 60000:hurdles-round 131500:hurdles-reward
shot crates "wait:52000 Space" 50000:crates-title
shot crates "wait:20000 Space" 9000:crates-intro
shot crates "wait:4000 Space wait:1500 Right wait:300 Down wait:300 Right" \
    6800:crates-options
shot crates "wait:4000 Space wait:3000 Enter" 40000:crates-figury
shot crates "wait:4000 Space wait:3000 Right Right Right Enter" 40000:crates-symbole
shot crates "wait:4000 Space wait:3000 Left Left Enter" 40000:crates-cyfry
shot crates "wait:4000 Space wait:3000 Left Enter" 40000:crates-strzamki
shot crates "wait:4000 Space wait:3000 Esc" 9500:crates-farewell
ls -l "$out"
