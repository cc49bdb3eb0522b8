#!/usr/bin/env bash
# commands.sh RUN_DIR STAGE_DIR GAME...
# Each staged command, started headless from a directory that holds nothing, reaches its
# title screen: it runs until --max-ms (exit status 124), every data file it opened was
# found in the staged usr/lib/<game>/, and the picture at 8 s is the one the program in
# the build's run directory shows at the same time with the same seed.
source "$(dirname "$0")/common.sh"
run_dir=$1 stage=$2
shift 2
make_scratch
mkdir "$SCRATCH/elsewhere"
for game in "$@"; do
    args=(--headless --seed 1 --max-ms 9000)
    status=0
    (cd "$SCRATCH/elsewhere" && "$stage/usr/games/$game" "${args[@]}" --log "$SCRATCH/$game.log" \
        --screenshot "8000:$SCRATCH/$game-installed.png" 2>"$SCRATCH/$game.err") || status=$?
    [ "$status" -eq 124 ] || fail "$game from another directory: exit status $status: $(cat "$SCRATCH/$game.err")"
    lib="$stage/usr/lib/$game/"
    grep -q "file open $lib" "$SCRATCH/$game.log" || fail "$game opened nothing in $lib"
    if grep -E "file open .* (unreadable|too large|failed)$" "$SCRATCH/$game.log" >&2; then
        fail "$game could not use a data file"
    fi
    # A name missing from the (empty) current directory is opened beside the program.
    while read -r name; do
        grep -q "file open $lib$name ok" "$SCRATCH/$game.log" ||
            fail "$game: \"$name\" was not found in $lib"
    done < <(sed -n 's/^[0-9.]* file open \([^/]*\) missing$/\1/p' "$SCRATCH/$game.log" | sort -u)
    [ -z "$(ls -A "$SCRATCH/elsewhere")" ] || fail "$game wrote into the current directory"
    (cd "$run_dir" && "./$game" "${args[@]}" --screenshot "8000:$SCRATCH/$game-built.png" \
        >/dev/null 2>&1) || true
    cmp -s "$SCRATCH/$game-installed.png" "$SCRATCH/$game-built.png" ||
        fail "$game: the installed program's title screen differs from the built one's"
    echo "$game: title screen reached from another directory"
done
