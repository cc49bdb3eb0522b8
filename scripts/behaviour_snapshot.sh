#!/usr/bin/env bash
# A fingerprint of what the programs do, for showing that a change of structure changes
# no behaviour: the hash of every generated data file of the staged run directory, and of
# the event log, the screenshots and the sound of a set of headless runs of each game.
# Compare two snapshots with diff; any line that differs names what changed.
#
# scripts/behaviour_snapshot.sh BUILD_DIR > snapshot.txt
set -euo pipefail
build=$(realpath "${1:-build}")
run=$build/run
[ -x "$run/shooter" ] || { echo "$run/shooter is not built" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "# generated data files"
(cd "$run" && find . -maxdepth 1 -type f ! -name shooter ! -name hurdles ! -name crates \
    -printf '%f\n' | LC_ALL=C sort | xargs sha256sum)

# name program args...: one headless run, its log (the run directory written as <run>),
# two screenshots and its sound hashed, and its exit status.
run_case() {
    local name=$1 program=$2
    shift 2
    local status=0
    (cd "$run" && timeout 300 "./$program" --headless --seed 7 --checkpoints 500 \
        --log "$work/$name.log" --audio-out "$work/$name.wav" \
        --screenshot "3000:$work/$name-a.png" --screenshot "20000:$work/$name-b.png" "$@" \
        >"$work/$name.out" 2>&1) || status=$?
    sed "s|$run|<run>|g" "$work/$name.log" >"$work/$name.log.norm"
    echo "# $name: exit $status"
    for f in "$work/$name.log.norm" "$work/$name-a.png" "$work/$name-b.png" "$work/$name.wav"; do
        [ -f "$f" ] && echo "$(sha256sum <"$f" | cut -c1-64) ${f##*/}"
    done
}

run_case shooter-demo shooter --autoplay --max-ms 90000
run_case shooter-keys shooter --max-ms 40000 \
    --keys "wait:3000 Space wait:1500 2 wait:800 3 wait:800 2 wait:800 1 wait:6000 Left Left Space wait:2000 Right Space wait:3000 Enter wait:1000 Enter wait:2000 Esc wait:2000 Esc"
run_case shooter-speaker shooter --sb none --autoplay --max-ms 40000
run_case hurdles-demo hurdles --autoplay --max-ms 120000
run_case hurdles-speaker hurdles --sb none --autoplay --max-ms 60000
run_case hurdles-keys hurdles --max-ms 40000 \
    --keys "wait:9000 Space wait:2000 Down Right Down Right Enter wait:6000 Space wait:700 Space wait:700 Space wait:5000 Esc wait:2000 Esc wait:3000 Space"
run_case crates-demo crates --autoplay --max-ms 120000
run_case crates-keys crates --max-ms 60000 \
    --keys "wait:6000 Space wait:3000 Right Right Down Right Enter wait:8000 Space wait:3000 Space wait:3000 Space wait:4000 Esc wait:2000 Esc wait:3000 Space"
