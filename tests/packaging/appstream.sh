#!/usr/bin/env bash
# appstream.sh STAGE_DIR COUNT
# appstreamcli validate --no-net on every installed metainfo file, and on the installed tree
# (desktop entries and icons that the components name): no error and no warning.
source "$(dirname "$0")/common.sh"
need_tool appstreamcli appstream
stage=$1 expected=$2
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
echo "${#files[@]} metainfo files valid"
