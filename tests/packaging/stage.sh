#!/usr/bin/env bash
# stage.sh BUILD_DIR STAGE_DIR GAME...
# Installs the build into STAGE_DIR as `cmake --install` with DESTDIR does, for the prefix
# /usr, and checks the layout: each game's program in usr/lib/<game>/, and its command in
# usr/games/ a link that leads there.
source "$(dirname "$0")/common.sh"
build=$1 stage=$2
shift 2
rm -rf "$stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
for game in "$@"; do
    program="$stage/usr/lib/$game/$game"
    command="$stage/usr/games/$game"
    [ -x "$program" ] || fail "$program is not installed"
    [ -L "$command" ] || fail "$command is not a link"
    [ "$(readlink -f "$command")" = "$(readlink -f "$program")" ] ||
        fail "$command leads to $(readlink -f "$command"), not to $program"
done
echo "staged in $stage: $*"
