#!/bin/sh
# How much faster than real time the emulated PC runs shooter headless: the demo player
# wins a whole game at each tempo, and the virtual time of the run is divided by its wall
# time. Usage: bench/shooter_speed.sh [RUN_DIR] (default: build/run).
set -eu

run_dir=${1:-build/run}
[ -x "$run_dir/shooter" ] || { echo "no shooter in $run_dir (build it first)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$run_dir"/* "$work"/
cd "$work"

now() { date +%s.%N; }
calc() { awk "BEGIN { print $1 }"; }

for case in "slow letters:1 1 1 1" "medium digits:2 2 2 1" "fast letters:1 3 1 1"; do
    name=${case%%:*}
    keys="wait:3000 Space wait:1500"
    for k in ${case#*:}; do keys="$keys $k wait:300"; done
    keys="$keys Enter"

    # When the congratulations are complete (the eleventh click): the end of the game.
    ./shooter --headless --seed 1 --autoplay --keys "$keys" --log first.log --max-ms 900000 \
        >/dev/null 2>&1 || true
    done_ms=$(grep ' speaker on 500$' first.log | tail -1 | cut -d' ' -f1 | cut -d. -f1)
    [ -n "$done_ms" ] || { echo "$name: the demo player did not win" >&2; exit 1; }
    limit=$((done_ms + 1000))

    best=""
    for _ in 1 2 3; do
        start=$(now)
        ./shooter --headless --seed 1 --autoplay --keys "$keys" --max-ms "$limit" \
            >/dev/null 2>&1 || true
        end=$(now)
        wall=$(calc "$end - $start")
        if [ -z "$best" ] || [ "$(calc "$wall < $best")" = 1 ]; then best=$wall; fi
    done
    ratio=$(calc "$limit / 1000 / $best")
    printf '%-14s %7.1f s virtual in %6.3f s wall: %6.0fx real time\n' \
        "$name" "$(calc "$limit / 1000")" "$best" "$ratio"
done
