#!/usr/bin/env bash
# desktop_entries.sh STAGE_DIR ID_PREFIX GAME=NAME...
# desktop-file-validate on every installed desktop entry: no error and no warning (its
# hints are allowed: "more than one main category" is what Game;Education;KidsGame; is).
# Each game's entry has the title of its title screen as Name and starts the staged command.
source "$(dirname "$0")/common.sh"
need_tool desktop-file-validate desktop-file-utils
need_tool file file
stage=$1 prefix=$2
shift 2
dir="$stage/usr/share/applications"
count=$(find "$dir" -name '*.desktop' | wc -l)
[ "$count" -eq $# ] || fail "$count desktop entries in $dir, expected $#"
for pair in "$@"; do
    game=${pair%%=*} name=${pair#*=}
    entry="$dir/$prefix.$game.desktop"
    [ -f "$entry" ] || fail "no $entry"
    report=$(desktop-file-validate "$entry" 2>&1 || true)
    if echo "$report" | grep -Eq '(error|warning):'; then
        echo "$report" >&2
        fail "$entry does not validate"
    fi
    grep -qx "Name=$name" "$entry" || fail "$entry: Name is not \"$name\""
    grep -qx "Categories=Game;Education;KidsGame;" "$entry" || fail "$entry: Categories"
    exec_path=$(sed -n 's/^Exec=//p' "$entry")
    [ "$exec_path" = "/usr/games/$game" ] || fail "$entry: Exec=$exec_path"
    [ -x "$stage$exec_path" ] || fail "$entry: $exec_path is not installed"
    icon=$(sed -n 's/^Icon=//p' "$entry")
    for size in 48 64 128 256; do
        png="$stage/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png"
        [ -f "$png" ] || fail "no icon $png"
        file "$png" | grep -q "PNG image data, $size x $size, 8-bit/color RGBA" ||
            fail "$png: $(file -b "$png")"
    done
done
echo "$# desktop entries valid"
