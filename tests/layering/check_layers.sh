#!/usr/bin/env bash
# The layering rules, checked mechanically:
# - program code (common/, shooter/, hurdles/, crates/) never includes SDL, never reads the
#   wall clock, never calls the C library's rand/srand/time and never opens host files
#   (only the DOS services of the emulated PC do);
# - device code (platform/) never includes SDL and never reads the wall clock or the C
#   library's generator; only the DOS file service, the event log and the WAV writer there
#   touch host files.
# - Emscripten (its headers and macros) appears only in the web front end, host/web/, so
#   that every other source builds natively as it is.
# - the common code (common/) names no program: it includes no header of shooter/, hurdles/
#   or crates/ and declares nothing of theirs; a program's behaviour that the common code
#   needs reaches it through a setting the program makes. Given the built libraries, the
#   check also finds any symbol that the common code uses and a program library defines.
# - no program (common/, shooter/, hurdles/, crates/) includes a data generator of tools/
#   (the generators write the data for the programs' own declarations), and no program
#   includes another program's headers.
#
# check_layers.sh [ROOT] [--common LIBRARY... --programs LIBRARY...]
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then
    root=$1
    shift
fi
common_libs=()
program_libs=()
list=
while [ $# -gt 0 ]; do
    case $1 in
        --common) list=common ;;
        --programs) list=programs ;;
        *) if [ "$list" = common ]; then common_libs+=("$1"); else program_libs+=("$1"); fi ;;
    esac
    shift
done
cd "$root" || exit 2
status=0

check() {  # check DESCRIPTION REGEX DIRS... [--except FILES...]
    local what=$1 regex=$2
    shift 2
    local dirs=() except=()
    while [ $# -gt 0 ] && [ "$1" != "--except" ]; do dirs+=("$1"); shift; done
    [ "${1:-}" = "--except" ] && shift && except=("$@")
    local existing=()
    for d in "${dirs[@]}"; do [ -d "$d" ] && existing+=("$d"); done
    [ ${#existing[@]} -eq 0 ] && return
    local hits
    hits=$(grep -rnE --include='*.cpp' --include='*.h' "$regex" "${existing[@]}" | grep -vE '^\S+:[0-9]+:\s*//' || true)
    for e in "${except[@]}"; do hits=$(printf '%s\n' "$hits" | grep -v "^$e:" || true); done
    hits=$(printf '%s\n' "$hits" | sed '/^$/d')
    if [ -n "$hits" ]; then
        echo "layering: $what:"
        printf '%s\n' "$hits" | sed 's/^/    /'
        status=1
    fi
}

programs=(common shooter hurdles crates)
check "SDL outside host/" '#include\s*[<"]SDL|SDL_' "${programs[@]}" platform
check "wall clock in program or device code" 'std::chrono|#include\s*<chrono>|gettimeofday|clock_gettime|std::time\(|[^:.a-z_]time\(\s*(NULL|nullptr|0)?\s*\)' "${programs[@]}" platform \
    --except platform/runtime.h platform/pc.h platform/pc_api.cpp
# The run-time library's own rand/srand/time are the emulated ones.
check "C library generator in device code" 'std::s?rand\(|[^:._a-zA-Z]s?rand\(|#include\s*<random>' platform \
    --except platform/runtime.h platform/pc.h platform/pc_api.cpp
check "C library generator in program code" '(^|[^:._a-zA-Z])(s?rand|time)\s*\(' "${programs[@]}"
check "host files in program code" 'fopen|fstream|std::filesystem|#include\s*<(fstream|filesystem|cstdio)>' "${programs[@]}"
check "host files in device code" 'fopen|fstream|std::filesystem|#include\s*<(fstream|filesystem)>' platform \
    --except platform/dos.h platform/dos.cpp platform/event_log.cpp platform/wav_writer.cpp platform/wav_writer.h
check "Emscripten outside host/web/" '#include\s*[<"]emscripten|EM_(JS|ASYNC_JS|ASM)|__EMSCRIPTEN__' \
    "${programs[@]}" platform host tools tests bench --except 'host/web/[^:]*'

# --- the rooms of host/ -----------------------------------------------------------------
# The portable core (host/core/) and the headless front end (host/headless/) build for
# every entry, the web's too: they include no other room of host/ and nothing of SDL, X11
# or Emscripten, and they read no wall clock (a run follows from its options; the entries
# give the time of day). The window front end and the web front end know nothing of each
# other; the native programs' entry (host/native/) is included by no room of host/; only
# host/window/ names SDL or Xlib, and of host/web/ only the page's bridge names Emscripten.
host_portable=(host/core host/headless)
check "another room of host/ in host/core or host/headless" '#include\s*"host/(window|web|native)/' \
    "${host_portable[@]}"
check "SDL, X11 or Emscripten in host/core or host/headless" \
    '#include\s*[<"](SDL|X11/|emscripten)|\bSDL_|EM_(JS|ASYNC_JS|ASM)|__EMSCRIPTEN__' "${host_portable[@]}"
check "wall clock in host/core or host/headless" 'std::chrono|#include\s*<chrono>|gettimeofday|clock_gettime|std::time\(|[^:.a-z_]time\(\s*(NULL|nullptr|0)?\s*\)' \
    "${host_portable[@]}"
check "host/web/ in host/window/" '#include\s*"host/web/' host/window
check "host/window/ in host/web/" '#include\s*"host/window/' host/web
check "host/native/ in another room of host/" '#include\s*"host/native/' host --except 'host/native/[^:]*'
check "SDL or Xlib in host/ outside host/window/" \
    '#include\s*[<"](SDL|X11/)|\bSDL_|\bX(Open|Close)Display|\bXSetErrorHandler|\bXEvent\b' host \
    --except 'host/window/[^:]*'
check "Emscripten in host/web/ outside its page bridge" '#include\s*[<"]emscripten|EM_(JS|ASYNC_JS|ASM)' \
    host/web --except host/web/page_bridge.cpp

# --- the programs and the common code ------------------------------------------------
check "a program named in the common code" \
    '#include\s*[<"](shooter|hurdles|crates)/|(^|[^A-Za-z0-9_])(shooter|hurdles|crates)::|namespace\s+(shooter|hurdles|crates)([^A-Za-z0-9_]|$)' \
    common
check "tools/ included by program code" '#include\s*[<"]tools/' "${programs[@]}"
check "another program included by shooter" '#include\s*[<"](hurdles|crates)/' shooter
check "another program included by hurdles" '#include\s*[<"](shooter|crates)/' hurdles
check "another program included by crates" '#include\s*[<"](shooter|hurdles)/' crates

# Symbols the common code uses without defining them must not be defined by a program.
if [ ${#common_libs[@]} -gt 0 ]; then
    nm=${NM:-nm}
    for lib in "${common_libs[@]}" "${program_libs[@]}"; do
        [ -f "$lib" ] || { echo "layering: $lib is not built"; exit 2; }
    done
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    # Strong definitions only: an inline function or template instance may be in both.
    "$nm" -g --defined-only "${program_libs[@]}" 2>/dev/null |
        awk 'NF == 3 && $2 ~ /^[TDBRCGS]$/ {print $3}' | LC_ALL=C sort -u >"$work/programs"
    [ -s "$work/programs" ] || { echo "layering: $nm reads no symbols of the program libraries"; exit 2; }
    for lib in "${common_libs[@]}"; do
        "$nm" -g --defined-only "$lib" 2>/dev/null | awk 'NF == 3 {print $3}' |
            LC_ALL=C sort -u >"$work/defined"
        [ -s "$work/defined" ] || { echo "layering: $nm reads no symbols of $lib"; exit 2; }
        "$nm" -g --undefined-only "$lib" 2>/dev/null | awk 'NF >= 2 {print $NF}' |
            LC_ALL=C sort -u | LC_ALL=C comm -23 - "$work/defined" >"$work/needed"
        hits=$(LC_ALL=C comm -12 "$work/needed" "$work/programs")
        if [ -n "$hits" ]; then
            echo "layering: $(basename "$lib") uses what a program defines:"
            printf '%s\n' "$hits" | c++filt | sed 's/^/    /'
            status=1
        fi
    done
fi
exit $status
