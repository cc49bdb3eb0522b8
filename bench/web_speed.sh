#!/bin/sh
# How fast the web build runs a whole game of shooter headless under node, beside the
# native headless program in the same run (shooter's three games: the demo player wins
# at each tempo), and beside the same WebAssembly built without Asyncify, which shows
# what the instrumentation for handing control back to the browser costs. The best of
# five runs each, as wall time of the whole process and of the game alone: natively the
# process less its start-up (the best of five runs of the same program that stop at 1 ms),
# under node the program's own time after node has loaded and compiled the module
# (host/web/page/node_run.js), and that less the program's own time in a run to 1 ms, its start-up
# as the native figure leaves it out (the machine, the data files). Every start-up is
# printed.
# Usage: bench/web_speed.sh [NATIVE_BUILD] (default build, built).
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
native=$(realpath -m "${1:-build}")
web=$native/web
plain=$native/web-wasm-plain
export NODE_PATH=/usr/share/nodejs

scripts/web_build.sh "$web" "$native" >/dev/null
cache=$web-wasm/CMakeCache.txt
value() { sed -n "s/^$1:[A-Z]*=//p" "$cache"; }
emcmake cmake -S host/web -B "$plain" -DCMAKE_BUILD_TYPE=Release -DPC_WEB_ASYNCIFY=OFF \
    -DPC_NATIVE_BUILD="$native" -DPC_ADPLUG_SOURCE="$(value PC_ADPLUG_SOURCE)" \
    -DPC_SOXR_SOURCE="$(value PC_SOXR_SOURCE)" \
    -DCMAKE_CXX_COMPILER_LAUNCHER="$(value CMAKE_CXX_COMPILER_LAUNCHER)" \
    -DCMAKE_C_COMPILER_LAUNCHER="$(value CMAKE_C_COMPILER_LAUNCHER)" >/dev/null
cmake --build "$plain" --target shooter hurdles crates -j "${PC_JOBS:-$(nproc)}" >/dev/null
mkdir -p "$plain/page"
for p in shooter hurdles crates; do cp "$plain/$p.js" "$plain/$p.wasm" "$plain/page/"; done
ln -sfn "$web/data" "$plain/page/data"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$web"/data/* "$work"/
cd "$work"

now() { date +%s.%N; }
calc() { awk "BEGIN { print $1 }"; }
min() { sort -g | head -1; }
best() {  # best PROGRAM LIMIT KEYS COMMAND...: the shortest wall time of five runs, and
          # under node also the shortest time of the program itself (in $work/own)
    program=$1 limit=$2 keys=$3
    shift 3
    rm -f times own
    for _ in 1 2 3 4 5; do
        start=$(now)
        PC_RUN_TIMES=$work/own "$@" --headless --seed 1 --autoplay --keys "$keys" \
            --max-ms "$limit" >/dev/null 2>&1 || true
        end=$(now)
        calc "$end - $start" >>times
    done
    min <times
}
native_cmd() { "$native/run/$program" "$@"; }
web_cmd() { node "$root/host/web/page/node_run.js" "$web" "$program" "$@"; }
plain_cmd() { node "$root/host/web/page/node_run.js" "$plain/page" "$program" "$@"; }

# The start-up of each program: natively the whole process, under node the whole process
# and the program's own part of it.
for program in shooter hurdles crates; do
    n0=$(best "$program" 1 "" native_cmd)
    w0=$(best "$program" 1 "" web_cmd)
    o0=$(min <own)
    eval "native_start_$program=$n0 own_start_$program=$o0"
    printf 'start-up of %-7s (a run to 1 ms): native %.3f s; wasm under node %.3f s, the program %.3f s of it\n' \
        "$program" "$n0" "$w0" "$o0"
done
printf '%-22s %8s | %-17s | %-27s | %-16s | %-9s | %-18s | %s\n' game virtual "native: game" \
    "wasm (node): process, game" "no Asyncify: game" "wasm/nat." "less start: wasm/nat." "Asyncify"
# shooter's three games (slow letters, medium digits, fast letters), to the end of the
# congratulations; hurdles' ten rounds of the replay tests/replays/hurdles_ten_rounds_demo;
# ten minutes of crates' rounds, which the demo player plays on and on: a run long enough
# for the engine's optimised code (the games above end within a tenth of a second, mostly
# in its first-tier code).
for case in "shooter:slow letters:1 1 1 1" "shooter:medium digits:2 2 2 1" "shooter:fast letters:1 3 1 1" \
            "hurdles:ten rounds:" "crates:rounds, 10 min:"; do
    program=${case%%:*}
    rest=${case#*:}
    name=${rest%%:*}
    if [ "$program" = shooter ]; then
        keys="wait:3000 Space wait:1500"
        for k in ${rest#*:}; do keys="$keys $k wait:300"; done
        keys="$keys Enter"
        "$native/run/shooter" --headless --seed 1 --autoplay --keys "$keys" --log first.log \
            --max-ms 900000 >/dev/null 2>&1 || true
        done_ms=$(grep ' speaker on 500$' first.log | tail -1 | cut -d' ' -f1 | cut -d. -f1)
        [ -n "$done_ms" ] || { echo "$name: the demo player did not win" >&2; exit 1; }
        limit=$((done_ms + 1000))
    elif [ "$program" = hurdles ]; then
        keys="wait:8000 Space wait:2000 Enter wait:150000 Esc wait:3000 Space"
        limit=170000
    else
        keys="wait:4000 Space wait:3000 Enter"
        limit=600000
    fi
    eval "n0=\$native_start_$program o0=\$own_start_$program"
    n=$(calc "$(best "$program" "$limit" "$keys" native_cmd) - $n0")
    w=$(best "$program" "$limit" "$keys" web_cmd)
    wg=$(min <own)
    best "$program" "$limit" "$keys" plain_cmd >/dev/null
    pg=$(min <own)
    s=$(calc "$limit / 1000")
    printf '%-22s %6.1f s | %7.3f s %6.0fx | %7.3f s, %7.3f s %6.0fx | %7.3f s %6.0fx | %9.2f | %18.2f | %+5.0f %%\n' \
        "$program $name" "$s" "$n" "$(calc "$s / $n")" "$w" "$wg" "$(calc "$s / $wg")" "$pg" \
        "$(calc "$s / $pg")" "$(calc "$n / $wg")" "$(calc "$n / ($wg - $o0)")" \
        "$(calc "100 * ($wg - $pg) / $pg")"
done
echo "x: times real time. wasm/nat.: the web build's speed as a share of the native one, the"
echo "games alone (at least 1/3 wanted), the wasm's with the program's start-up in it, the"
echo "native's without; less start: both without. Asyncify: how much longer the game takes"
echo "with it."
