#!/usr/bin/env bash
# manual_pages.sh STAGE_DIR GAME...
# Every installed manual page (English and Polish) renders with man -l and with groff -ww
# without a warning, and its NAME line is what whatis shows.
source "$(dirname "$0")/common.sh"
need_tool groff groff-base
need_tool man man-db
stage=$1
shift
for game in "$@"; do
    for page in "$stage/usr/share/man/man6/$game.6.gz" "$stage/usr/share/man/pl/man6/$game.6.gz"; do
        [ -f "$page" ] || fail "no $page"
        warnings=$(zcat "$page" | groff -ww -k -man -Tutf8 -z 2>&1 >/dev/null)
        [ -z "$warnings" ] || fail "groff -ww $page: $warnings"
        warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
        [ -z "$warnings" ] || fail "man -l $page: $warnings"
        text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null)
        echo "$text" | grep -Eq "^ *$game +- " || fail "$page: no NAME line \"$game - ...\""
    done
done
echo "manual pages of $* render without warnings"
