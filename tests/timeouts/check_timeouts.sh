#!/usr/bin/env bash
# Every test of the build tree has a time limit of its own, of at most LONGEST seconds, so
# that a test that hangs fails the run within minutes. Prints each test that breaks this.
#
#   tests/timeouts/check_timeouts.sh BUILD_DIR CTEST JQ LONGEST
set -euo pipefail
build=$1 ctest=$2 jq=$3 longest=$4
listing=$("$ctest" --test-dir "$build" --show-only=json-v1)
# A test named <target>_NOT_BUILT stands for a binary not built yet; its build fails anyway.
problems=$("$jq" -r --argjson longest "$longest" '
    .tests[] | select(.name | endswith("_NOT_BUILT") | not)
    | ([.properties[]? | select(.name == "TIMEOUT") | .value][0]) as $limit
    | select($limit == null or $limit <= 0 or $limit > $longest)
    | "  \(.name): \(if $limit == null then "no TIMEOUT" else "TIMEOUT \($limit) s" end)"' \
    <<<"$listing")
count=$("$jq" '.tests | length' <<<"$listing")
if [ "$count" -eq 0 ]; then
    echo "check_timeouts: no test found in $build" >&2
    exit 1
fi
if [ -n "$problems" ]; then
    echo "check_timeouts: tests without a time limit of at most $longest s:"
    printf '%s\n' "$problems"
    exit 1
fi
echo "check_timeouts: each of the $count tests has a time limit of at most $longest s"
