#!/usr/bin/env bash
# Plays one committed replay headless and compares its event log (with its checkpoints:
# hashes of the video memory and palette) line by line with the expected one; the first
# line that differs is reported. The replay is played twice, to show the run is
# deterministic. With --update the expected log is written anew (do this only when a
# behaviour is meant to change, and say so in the commit).
#
# run_replay.sh RUN_DIR REPLAY_FILE [--update]
#
# A replay file: comment lines starting with '#', then "program NAME", then one
# "arg VALUE" line per command-line argument, then a line "expect" followed by the
# expected event log.
set -u
run_dir=$1
replay=$2
update=${3:-}

program=""
args=()
expected=$(mktemp)
trap 'rm -f "$expected" "$expected".run1 "$expected".run2 "$expected".run1.stderr "$expected".run2.stderr' EXIT
in_log=0
while IFS= read -r line || [ -n "$line" ]; do
    if [ $in_log -eq 1 ]; then
        printf '%s\n' "$line" >>"$expected"
        continue
    fi
    case "$line" in
        "#"*|"") ;;
        "program "*) program=${line#program } ;;
        "arg "*) args+=("${line#arg }") ;;
        "expect") in_log=1 ;;
        *) echo "replay $replay: cannot read line: $line" >&2; exit 2 ;;
    esac
done <"$replay"
[ -n "$program" ] || { echo "replay $replay: no program line" >&2; exit 2; }
[ -x "$run_dir/$program" ] || { echo "replay $replay: $run_dir/$program is not built" >&2; exit 2; }

# The programs log the files they open with their full path: the run directory is written
# as "<run>" so that the log does not depend on where the tree was built.
run_dir_abs=$(cd "$run_dir" && pwd -P)
play() {  # play LOGFILE
    (cd "$run_dir" && "./$program" --headless --log "$1" "${args[@]}" >/dev/null 2>"$1.stderr")
    local status=$?
    sed -i "s|$run_dir_abs/|<run>/|g" "$1"
    echo $status
}

status1=$(play "$expected.run1")
if [ "$update" = "--update" ]; then
    {
        sed -n '/^expect$/q;p' "$replay"
        echo "expect"
        cat "$expected.run1"
    } >"$replay.new" && mv "$replay.new" "$replay"
    echo "replay $replay: expected log written ($(wc -l <"$expected.run1") lines, status $status1)"
    exit 0
fi
status2=$(play "$expected.run2")

first_difference() {  # first_difference A B LABEL
    cmp -s "$1" "$2" && return 0
    local at
    at=$(diff "$1" "$2" | head -1)
    echo "replay $replay: $3 differ, first at line ${at%%[acd]*}:"
    diff "$1" "$2" | sed -n '2,7p' | sed 's/^/    /'
    return 1
}

ok=0
first_difference "$expected.run1" "$expected.run2" "two runs of the same replay" || ok=1
[ "$status1" = "$status2" ] || { echo "replay $replay: exit status $status1 then $status2"; ok=1; }
first_difference "$expected" "$expected.run1" "the expected and the played log" || ok=1
[ $ok -eq 0 ] && echo "replay $replay: $(wc -l <"$expected") lines match"
exit $ok
