#!/bin/sh
# CPU share of a program in a real window (Xvfb) with sound on, at a few moments of a run,
# beside the yardstick of shooter's options dialogue measured in the same run. Each figure
# is the process's CPU time (user + system, from /proc) over a window of wall time while
# the program shows one screen; beside it, while a screen waits in silence, the process's
# threads and their wake-ups a second (context switches, from /proc), against the main
# thread's own (it wakes for the machine's events: retraces and timer ticks). A window
# manager (evilwm, when installed) makes full screen real. Needs Xvfb (Debian package
# xvfb); the sound goes to SDL's dummy driver unless SDL_AUDIODRIVER says otherwise.
# Usage: bench/window_cpu.sh [RUN_DIR] (default: build/run).
set -eu

run_dir=$(cd "${1:-build/run}" && pwd)
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (apt-get install xvfb)" >&2; exit 1; }
display=:$((90 + $$ % 9))
Xvfb "$display" -screen 0 1280x1024x24 -noreset >/dev/null 2>&1 &
xvfb=$!
sleep 1
export DISPLAY=$display
wm=
if command -v evilwm >/dev/null; then
    # Its default font ("variable") needs fonts that a bare X install may lack; without
    # a font it exits at once and leaves no window manager.
    evilwm -fn fixed >/dev/null 2>&1 &
    wm=$!
fi
trap 'kill $wm $xvfb 2>/dev/null || true' EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

# Voluntary and involuntary context switches of every thread of process $1, and of its
# main thread.
switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/ctxt_switches/ { n += $2 } END { print n + 0 }'
}
main_switches() {
    awk '/ctxt_switches/ { n += $2 } END { print n + 0 }' /proc/"$1"/status
}

# share NAME PROGRAM KEYS FROM TO [WINDOW OPTIONS]: CPU share between FROM and TO seconds
# after the start (window options: --window unless given).
share() {
    name=$1 program=$2 keys=$3 from=$4 to=$5 front=${6:---window}
    (cd "$run_dir" && exec ./"$program" $front --seed 1 --autoplay --keys "$keys") >/dev/null 2>&1 &
    pid=$!
    sleep "$from"
    a=$(ticks $pid)
    sa=$(switches $pid)
    ma=$(main_switches $pid)
    sleep $((to - from))
    b=$(ticks $pid)
    sb=$(switches $pid)
    mb=$(main_switches $pid)
    threads=$(ls /proc/$pid/task | wc -l)
    kill $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
    printf '%-44s %5.1f %% of one core; %d threads, %5.0f wake-ups/s (main thread %5.0f/s)\n' \
        "$name" "$(awk "BEGIN { print 100 * ($b - $a) / $hz / ($to - $from) }")" "$threads" \
        "$(awk "BEGIN { print ($sb - $sa) / ($to - $from) }")" \
        "$(awk "BEGIN { print ($mb - $ma) / ($to - $from) }")"
}

game="wait:3000 Space wait:1500 1 wait:300 1 wait:300 1 wait:300 1 wait:300 Enter"

share "shooter options dialogue (yardstick)" shooter "wait:3000 Space" 6 16
share "hurdles options screen waiting" hurdles "wait:8000 Space" 12 22
share "hurdles title reward, FM tune playing" hurdles "" 8 18
share "shooter game (autoplay), 640x480 window" shooter "$game" 12 22 "--window --scale 1"
share "shooter game (autoplay), full screen" shooter "$game" 12 22 --fullscreen
share "crates options screen waiting" crates "wait:4000 Space" 8 18
share "crates round, demo player" crates "wait:4000 Space wait:3000 Enter" 15 25
