# Shared by the packaging checks: sourced, not run.
set -euo pipefail

# Exit status 77 is a skipped test for ctest (SKIP_RETURN_CODE).
skip() {
    echo "SKIPPED: $*"
    exit 77
}

# need_tool COMMAND DEBIAN-PACKAGE: skips the check, saying why, when COMMAND is missing.
need_tool() {
    command -v "$1" >/dev/null 2>&1 ||
        skip "$1 is not installed (Debian package $2; scripts/setup.sh installs it)"
}

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# SCRATCH := a fresh scratch directory, removed when the script ends.
make_scratch() {
    SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/packaging-check.XXXXXX")
    trap 'rm -rf "$SCRATCH"' EXIT
}

# expect_installed_files LISTING PREFIX ID_PREFIX GAME...: LISTING is a file of installed
# paths, one a line, in the form dpkg-deb -c gives them ("./usr/share/..."); PREFIX is the
# installation prefix ("/usr"). Fails, naming what is missing, unless every game has its
# program and data directory, its command, desktop entry, metainfo, four icons and its
# English and Polish manual pages, and the package its metainfo, copyright, changelog.gz
# and lintian override.
expect_installed_files() {
    local listing=$1 prefix=".$2" id=$3
    shift 3
    local wanted=() missing=() path game size
    for game in "$@"; do
        wanted+=("$prefix/lib/$game/$game" "$prefix/games/$game"
                 "$prefix/share/applications/$id.$game.desktop"
                 "$prefix/share/metainfo/$id.$game.metainfo.xml"
                 "$prefix/share/man/man6/$game.6.gz" "$prefix/share/man/pl/man6/$game.6.gz")
        for size in 48 64 128 256; do
            wanted+=("$prefix/share/icons/hicolor/${size}x$size/apps/$id.$game.png")
        done
    done
    wanted+=("$prefix/share/metainfo/$id.przyjaciele.metainfo.xml"
             "$prefix/share/doc/migotki-i-przyjaciele/copyright"
             "$prefix/share/doc/migotki-i-przyjaciele/changelog.gz"
             "$prefix/share/lintian/overrides/migotki-i-przyjaciele")
    for path in "${wanted[@]}"; do
        grep -qxF "$path" "$listing" || missing+=("$path")
    done
    [ ${#missing[@]} -eq 0 ] || fail "not installed: ${missing[*]}"
}

# lintian_check DEB EXPLAINED: lintian finds no error in DEB, and every warning it gives is
# one that the file EXPLAINED (docs/packaging.md) names in backquotes.
lintian_check() {
    local deb=$1 explained=$2 report tag
    report=$(lintian "$deb" 2>&1 | grep -v "running with root privileges" || true)
    if echo "$report" | grep -q '^E:'; then
        echo "$report" >&2
        fail "lintian reports errors"
    fi
    while read -r tag; do
        [ -n "$tag" ] || continue
        grep -q "\`$tag\`" "$explained" || {
            echo "$report" >&2
            fail "lintian warning $tag is neither fixed nor explained in $explained"
        }
        echo "lintian warning $tag: explained in $explained"
    done < <(echo "$report" | sed -n 's/^W: [^:]*: \([a-z0-9-]*\).*/\1/p' | sort -u)
}
