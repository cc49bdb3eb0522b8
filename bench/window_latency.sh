#!/bin/sh
# Latency of the window front end, measured from outside as a person meets it: under Xvfb
# with a window manager (evilwm), an X11 client of our own (x11_key_probe) presses keys
# through real X key events and watches the screen and the sound output.
#
#   key -> picture: shooter's game, the arrows pressed; the milliseconds from the X key
#     event until the launcher moved on the screen, beside the game's own share of it (the
#     same presses run headless: key down -> the retrace presenting the moved launcher,
#     key_share_headless) and one frame of the display (16.7 ms), the front end's budget.
#   key -> sound after a silence: hurdles' options screen without a card, a key that it
#     answers with the bell, pressed every 2.6 s or more, so that the audio device has been
#     closed after its two seconds of silence each time; SDL's "disk" audio driver writes
#     the output into a pipe that the probe reads. Beside it: the game's own share (from
#     the same run's event log: key down -> speaker on) and the 40 ms goal.
#
# Needs Xvfb, evilwm and xdotool (Debian packages xvfb, evilwm, xdotool) and the bench
# programs (a build with -DPC_BENCH=ON).
# Usage: bench/window_latency.sh [BUILD_DIR] (default: build).
set -eu

build=$(cd "${1:-build}" && pwd)
run_dir=$build/run
probe=$build/bench/x11_key_probe
share=$build/bench/key_share_headless
for tool in Xvfb evilwm xdotool; do
    command -v $tool >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done
[ -x "$probe" ] && [ -x "$share" ] || { echo "no bench programs in $build/bench" >&2; exit 1; }

work=$(mktemp -d)
display=:$((70 + $$ % 20))
Xvfb "$display" -screen 0 1280x1024x24 -noreset >/dev/null 2>&1 &
xvfb=$!
cleanup() {
    for pid in ${drain:-} ${game:-} ${wm:-} $xvfb; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
sleep 1
export DISPLAY=$display
# Its default font ("variable") needs fonts that a bare X install may lack; without a
# font it exits at once and leaves no window manager.
evilwm -fn fixed >/dev/null 2>&1 &
wm=$!
sleep 0.5

# stats FILE: "median M (min A, max B) of N" of the numbers in FILE's second column.
stats() {
    awk '$3 != "miss" { print $3 }' "$1" | sort -n | awk '
        { v[NR] = $1 }
        END {
            if (NR == 0) { print "no result"; exit }
            m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "median %5.1f ms (min %5.1f, max %5.1f) of %d", m, v[1], v[NR], NR
        }'
}
median() {
    awk '$3 != "miss" { print $3 }' "$1" | sort -n | awk '
        { v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

presses=24
dialogue="wait:3000 Space wait:1500 1 wait:300 1 wait:300 1 wait:300 1 wait:300 Enter"
(cd "$run_dir" && exec ./shooter --window --scale 1 --seed 1 --keys "$dialogue") >/dev/null 2>&1 &
game=$!
window=$(xdotool search --sync --name MIGOTKI | head -1)
sleep 10
"$probe" "$window" pixels $presses Left,Right 435 453 128 632 >"$work/window.txt"
kill "$game" 2>/dev/null || true
wait "$game" 2>/dev/null || true
game=
"$share" "$run_dir" $presses >"$work/headless.txt"
w=$(median "$work/window.txt")
h=$(median "$work/headless.txt")
echo "key -> picture (shooter, arrows moving the launcher, window 640x480):"
printf '  %-34s %s\n' "real X key event -> screen" "$(stats "$work/window.txt")"
printf '  %-34s %s\n' "the game's own share (headless)" "$(stats "$work/headless.txt")"
printf '  %-34s %5.1f ms (yardstick: one frame, 16.7 ms)\n' "front end's share (of medians)" \
    "$(awk "BEGIN { print $w - $h }")"

fifo=$work/sound.fifo
mkfifo "$fifo"
(cd "$run_dir" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$fifo" exec ./hurdles --window \
    --scale 1 --seed 1 --sb none --keys "wait:8000 Space" --log "$work/sound.log") \
    >/dev/null 2>&1 &
game=$!
window=$(xdotool search --sync --name HOPLA | head -1)
"$probe" "$window" sound 8 a "$fifo" 11000 2600 >"$work/sound.txt"
# SDL opens its device again for a sound that comes later and waits for a reader then.
(while :; do cat "$fifo"; done) >/dev/null 2>&1 &
drain=$!
kill "$game" 2>/dev/null || true
wait "$game" 2>/dev/null || true
kill "$drain" 2>/dev/null || true
timeout 1 sh -c ": >'$fifo'" 2>/dev/null || true  # lets a cat waiting for a writer go
game= drain=
# The game's share of each press: from its key down (scan code 1e) to the next tone.
awk '$2 == "key" && $3 == "down" && $4 == "1e" { k = $1 }
     $2 == "speaker" && $3 == "on" && k != "" { n++; printf "press %d %.1f\n", n, $1 - k; k = "" }' \
    "$work/sound.log" >"$work/sound_share.txt"
s=$(median "$work/sound.txt")
g=$(median "$work/sound_share.txt")
echo "key -> sound after two seconds of silence (hurdles, the bell, audio device reopened):"
printf '  %-34s %s\n' "real X key event -> sound output" "$(stats "$work/sound.txt")"
printf '  %-34s %s\n' "the game's own share (its log)" "$(stats "$work/sound_share.txt")"
printf '  %-34s %5.1f ms (yardstick: the 40 ms goal)\n' "front end's share (of medians)" \
    "$(awk "BEGIN { print $s - $g }")"
