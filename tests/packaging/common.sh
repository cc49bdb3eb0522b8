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
