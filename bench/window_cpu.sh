#!/bin/sh
# CPU share of a program in a real window (Xvfb) with sound on, at a few moments of a run,
# beside the yardstick of shooter's options dialogue measured in the same run. Each figure
# is the process's CPU time (user + system, from /proc) over a window of wall time while
# the program shows one screen. Needs Xvfb (Debian package xvfb); the sound goes to SDL's
# dummy driver unless SDL_AUDIODRIVER says otherwise.
# Usage: bench/window_cpu.sh [RUN_DIR] (default: build/run).
set -eu

run_dir=$(cd "${1:-build/run}" && pwd)
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (apt-get install xvfb)" >&2; exit 1; }
display=:$((90 + $$ % 9))
Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
sleep 1
export DISPLAY=$display
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

# share NAME PROGRAM KEYS FROM TO: CPU share between FROM and TO seconds after the start.
share() {
    name=$1 program=$2 keys=$3 from=$4 to=$5
    (cd "$run_dir" && exec ./"$program" --window --seed 1 --autoplay --keys "$keys") >/dev/null 2>&1 &
    pid=$!
    sleep "$from"
    a=$(ticks $pid)
    sleep $((to - from))
    b=$(ticks $pid)
    kill $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
    printf '%-40s %5.1f %% of one core\n' "$name" \
        "$(awk "BEGIN { print 100 * ($b - $a) / $hz / ($to - $from) }")"
}

share "shooter options dialogue (yardstick)" shooter "wait:3000 Space" 6 16
share "hurdles options screen waiting" hurdles "wait:8000 Space" 12 22
share "hurdles title reward, FM tune playing" hurdles "" 8 18
share "crates options screen waiting" crates "wait:4000 Space" 8 18
share "crates round, demo player" crates "wait:4000 Space wait:3000 Enter" 15 25
