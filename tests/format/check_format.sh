#!/usr/bin/env bash
# Fails when clang-format, with the .clang-format of the source tree, would change a C or
# C++ file of the project: every file git tracks and every new one it does not ignore.
# Each line to change is printed as clang-format reports it.
#
#   tests/format/check_format.sh SOURCE_DIR CLANG_FORMAT
#
# The tree holds no third-party or generated sources: the generators write theirs into the
# build tree, and the web tests' npm packages (tests/web/node_modules) are ignored by git.
set -euo pipefail
src=$1
clang_format=$2
cd "$src"
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "check_format: $src is not a git work tree; the list of files comes from git" >&2
    exit 1
fi

files=()
while IFS= read -r -d '' f; do
    [ -f "$f" ] && files+=("$f")  # a tracked file deleted in the work tree has nothing to check
done < <(git ls-files -z --cached --others --exclude-standard -- '*.c' '*.cpp' '*.h')
if [ ${#files[@]} -eq 0 ]; then
    echo "check_format: no C or C++ file found in $src" >&2
    exit 1
fi

if report=$("$clang_format" --dry-run --Werror -- "${files[@]}" 2>&1); then
    echo "check_format: ${#files[@]} files formatted as clang-format has them"
    exit 0
fi
printf '%s\n' "$report"
echo
echo "check_format: these files differ from clang-format's layout (clang-format -i FILE):"
printf '%s\n' "$report" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*clang-format-violations.*/  \1/p' |
    sort -u
exit 1
