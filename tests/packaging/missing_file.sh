#!/usr/bin/env bash
# missing_file.sh BUILD_DIR GAME=FILE...
# In a staged install of its own, each game whose data file FILE is removed stops at
# start-up (exit status 1) with a message that names the file and the directory it was
# looked for in.
source "$(dirname "$0")/common.sh"
build=$1
shift
make_scratch
stage="$SCRATCH/stage"
games=()
for pair in "$@"; do games+=("${pair%%=*}"); done
"$(dirname "$0")/stage.sh" "$build" "$stage" "${games[@]}" >/dev/null
mkdir "$SCRATCH/elsewhere"
for pair in "$@"; do
    game=${pair%%=*} file=${pair#*=}
    lib="$stage/usr/lib/$game/"
    [ -f "$lib$file" ] || fail "$game has no data file $file to remove"
    mv "$lib$file" "$SCRATCH/$file.away"
    status=0
    (cd "$SCRATCH/elsewhere" && "$stage/usr/games/$game" --headless --max-ms 20000) \
        >/dev/null 2>"$SCRATCH/err" || status=$?
    mv "$SCRATCH/$file.away" "$lib$file"
    message=$(cat "$SCRATCH/err")
    [ "$status" -eq 1 ] || fail "$game without $file: exit status $status ($message)"
    case "$message" in
        *"cannot start"*"\"$file\""*"$lib"*) ;;
        *) fail "$game without $file: the message does not name the file and $lib: $message" ;;
    esac
    echo "$game without $file: $(echo "$message" | grep "\"$file\"")"
done
