#!/bin/sh
# How much faster than real time the emulated PC runs hurdles and crates headless, beside
# the yardstick of shooter's slow game measured in the same run: the demo player wins a
# ten-round game of hurdles ("PROSTA 1", slow) and a continuous game, and completes a
# round of crates ("FIGURY 1", slow, the timer ticking at 10 kHz throughout); the virtual
# time of each run is divided by its wall time (the best of RUNS, default 7: the wall time
# of a virtual machine moves by half from run to run). Beside it, the
# start-up of the program alone (loading it and its libraries, the machine's power-on)
# and the figure without it: a fixed cost that weighs more on a short run.
# Usage: [RUNS=N] bench/games_speed.sh [RUN_DIR] (default: build/run).
set -eu

runs=${RUNS:-7}

run_dir=${1:-build/run}
for p in shooter hurdles crates; do
    [ -x "$run_dir/$p" ] || { echo "no $p in $run_dir (build it first)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$run_dir"/* "$work"/
cd "$work"

now() { date +%s.%N; }
calc() { awk "BEGIN { print $1 }"; }

# measure NAME PROGRAM KEYS MARK [LEAST]: runs until the last log line MARK (+1 s), $runs
# times; the first run must have logged MARK at least LEAST times (default 1). Sets
# `ratio` to the best run's times real time.
measure() {
    name=$1 program=$2 keys=$3 mark=$4 least=${5:-1}
    ./"$program" --headless --seed 1 --autoplay --keys "$keys" --log first.log \
        --max-ms 900000 >/dev/null 2>&1 || true
    done_ms=$(grep " $mark\$" first.log | tail -1 | cut -d' ' -f1 | cut -d. -f1)
    seen=$(grep -c " $mark\$" first.log || true)
    if [ "$least" -gt 1 ]; then
        done_ms=$(grep " $mark\$" first.log | sed -n "${least}p" | cut -d' ' -f1 | cut -d. -f1)
    fi
    [ -n "$done_ms" ] && [ "$seen" -ge "$least" ] ||
        { echo "$name: the demo player did not win" >&2; exit 1; }
    limit=$((done_ms + 1000))
    best=""
    for _ in $(seq "$runs"); do
        start=$(now)
        ./"$program" --headless --seed 1 --autoplay --keys "$keys" --max-ms "$limit" \
            >/dev/null 2>&1 || true
        end=$(now)
        wall=$(calc "$end - $start")
        if [ -z "$best" ] || [ "$(calc "$wall < $best")" = 1 ]; then best=$wall; fi
    done
    # The start-up alone (loading the program and its libraries, the machine's power-on,
    # the exit), the best of as many: a run of 1 ms of virtual time.
    start=""
    for _ in $(seq "$runs"); do
        t0=$(now)
        ./"$program" --headless --seed 1 --max-ms 1 >/dev/null 2>&1 || true
        t1=$(now)
        t=$(calc "$t1 - $t0")
        if [ -z "$start" ] || [ "$(calc "$t < $start")" = 1 ]; then start=$t; fi
    done
    printf '%-26s %7.1f s virtual in %6.3f s wall: %6.0fx real time' \
        "$name" "$(calc "$limit / 1000")" "$best" "$(calc "$limit / 1000 / $best")"
    printf ' (start-up %5.3f s; without it %6.0fx)\n' "$start" \
        "$(calc "$limit / 1000 / ($best > $start ? $best - $start : $best)")"
    ratio=$(calc "$limit / 1000 / $best")
}

measure "shooter slow (yardstick)" shooter \
    "wait:3000 Space wait:1500 1 wait:300 1 wait:300 1 wait:300 1 wait:300 Enter" \
    "speaker on 500"
yardstick=$ratio
# The game is over when the reward reads its tune: the third time (the start-up check
# opens it first, the title's reward second).
measure "hurdles ten rounds, slow" hurdles "wait:8000 Space wait:2000 Enter" \
    "file open yellowrt.not ok" 3
measure "hurdles continuous, slow" hurdles "wait:8000 Space wait:2000 Left Enter" \
    "file open yellowrt.not ok" 3
# A round of crates is complete when its boards are cleared: the twelfth board beep (six
# for the layout, six for the clearing).
measure "crates FIGURY 1, slow" crates "wait:4000 Space wait:3000 Enter" \
    "speaker on 3530" 12
printf 'crates against the yardstick: %.2f (goal: at least 1)\n' "$(calc "$ratio / $yardstick")"
