#!/usr/bin/env bash
# appstream.sh STAGE_DIR COUNT SOURCE_DIR SCREENSHOT_BASE_URL
# appstreamcli validate --no-net on every installed metainfo file, and on the installed tree
# (desktop entries and icons that the components name): no error and no warning. Every
# screenshot named is a file of the repository under the base address.
source "$(dirname "$0")/common.sh"
need_tool appstreamcli appstream
stage=$1 expected=$2 source=$3 base=$4
files=("$stage"/usr/share/metainfo/*.metainfo.xml)
[ ${#files[@]} -eq "$expected" ] || fail "${#files[@]} metainfo files, expected $expected"
check() {
    local report
    report=$(appstreamcli validate --no-net "$@" 2>&1) || {
        echo "$report" >&2
        fail "appstreamcli validate $*"
    }
    if echo "$report" | grep -Eq '^(E|W):'; then
        echo "$report" >&2
        fail "appstreamcli validate $*: errors or warnings"
    fi
}
check "${files[@]}"
report=$(appstreamcli validate-tree --no-net "$stage" 2>&1) || {
    echo "$report" >&2
    fail "appstreamcli validate-tree"
}
echo "$report" | grep -Eq '^(E|W):' && { echo "$report" >&2; fail "validate-tree: errors or warnings"; }
shots=0
while read -r url; do
    path=${url#"$base"}
    [ "$path" != "$url" ] || fail "screenshot $url is not under $base"
    [ -f "$source/$path" ] || fail "screenshot $path is not in the repository"
    shots=$((shots + 1))
done < <(sed -n 's|.*<image>\(.*\)</image>.*|\1|p' "${files[@]}")
[ "$shots" -gt 0 ] || fail "no screenshots"
echo "${#files[@]} metainfo files valid, their $shots screenshots in $source/docs/screenshots"
