#!/usr/bin/env bash
# clean_clone.sh SOURCE_DIR WORK_DIR EXPLAINED ID_PREFIX GAME...
# The installation steps of README.md, run as written in a fresh clone of SOURCE_DIR's
# committed HEAD (uncommitted changes are not in it): ./play, then a staged
# `cmake --install build --prefix /usr/local` and `(cd build && cpack -G DEB)`. Both must
# succeed from what ./play alone has built; the staged tree and the package must hold every
# game's program, command, desktop entry, metainfo, icons and manual pages and the
# package's documents, and lintian must find no error and no warning that EXPLAINED
# (docs/packaging.md) does not explain. Last, with one built file taken away, installing
# must stop before it copies anything and name that file.
# The clone builds with ccache when it is installed (the compiler launchers come from the
# environment, as CMake reads them at the first configure).
source "$(dirname "$0")/common.sh"
need_tool git git
need_tool dpkg-shlibdeps dpkg-dev
need_tool lintian lintian
src=$1 work=$2 explained=$3 id=$4
shift 4
git -C "$src" rev-parse --verify -q HEAD >/dev/null || skip "$src is not a git checkout"

# ./play installs missing Debian packages with sudo; a test must not, so it only runs
# where nothing is missing (./test installs them first).
source "$src/scripts/setup.sh"
missing=()
for p in "${PC_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] || skip "Debian packages missing: ${missing[*]} (./test installs them)"

# The steps, as README.md gives them in its Polish and English parts: each is run as it
# is written there, except that installing goes into a staging directory (DESTDIR, which
# README.md also names) instead of /usr/local, and the package is not installed.
play_step="./play"
install_step="cmake --install build --prefix /usr/local"
package_step="(cd build && cpack -G DEB)"
apt_step="sudo apt-get install ./build/migotki-i-przyjaciele_*.deb"
# at_least_twice COUNT WHAT: README.md must give WHAT in both languages.
at_least_twice() {
    [ "$1" -ge 2 ] || fail "README.md gives $2 $1 times, not in both languages; this check runs it"
}
for step in "$play_step" "sudo $install_step" "$package_step" "$apt_step"; do
    at_least_twice "$(grep -cxF "$step" "$src/README.md" || true)" "the line \"$step\""
done
at_least_twice "$(grep -F 'DESTDIR=' "$src/README.md" | grep -cF "$install_step" || true)" \
    "\"DESTDIR=... $install_step\""

rm -rf "$work"
mkdir -p "$work"
clone="$work/src"
git clone -q --no-checkout "$src" "$clone"
git -C "$clone" fetch -q "$src" HEAD
git -C "$clone" checkout -q --detach FETCH_HEAD
echo "clone of $(git -C "$clone" log -1 --format='%h %s' | cut -c1-72)"
if command -v ccache >/dev/null 2>&1; then
    export CMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER:-ccache}
    export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}
    export CCACHE_BASEDIR=$work
fi
cd "$clone"

# run LOG STEP: runs the shell command STEP, its output in LOG, and says how long it took.
run() {
    local log=$1 step=$2 start=$SECONDS
    eval "$step" >"$log" 2>&1 </dev/null || { tail -n 40 "$log" >&2; fail "$step (log: $log)"; }
    echo "$step: $((SECONDS - start)) s"
}

run "$work/play.log" "$play_step"

stage="$work/stage"
DESTDIR=$stage run "$work/install.log" "$install_step"
(cd "$stage" && find . -mindepth 1) >"$work/staged"
expect_installed_files "$work/staged" /usr/local "$id" "$@"
for game in "$@"; do
    [ "$(readlink -f "$stage/usr/local/games/$game")" = "$(readlink -f "$stage/usr/local/lib/$game/$game")" ] ||
        fail "/usr/local/games/$game does not lead to /usr/local/lib/$game/$game"
    grep -qx "Exec=/usr/local/games/$game" "$stage/usr/local/share/applications/$id.$game.desktop" ||
        fail "the desktop entry of $game does not start /usr/local/games/$game"
done
echo "staged install for /usr/local: every file in place"

run "$work/cpack.log" "$package_step"
pattern=${apt_step##* }
# shellcheck disable=SC2206 # the README's file name pattern, expanded
debs=($pattern)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made ${#debs[@]} packages: ${debs[*]}"
dpkg-deb -c "${debs[0]}" | awk '{print $6}' >"$work/packaged"
expect_installed_files "$work/packaged" /usr "$id" "$@"
lintian_check "${debs[0]}" "$explained"
echo "$(basename "${debs[0]}"): every file in place, lintian finds no error"

# An unfinished build: installing stops before it copies anything and names what is missing.
absent="build/packaging/man/pl/man6/$1.6.gz"
mv "$absent" "$work/absent"
status=0
DESTDIR="$work/stage-unfinished" eval "$install_step" >"$work/unfinished.log" 2>&1 || status=$?
mv "$work/absent" "$absent"
[ "$status" -ne 0 ] || fail "installing without $absent succeeded"
[ ! -e "$work/stage-unfinished" ] ||
    fail "installing without $absent copied: $(cd "$work/stage-unfinished" && find . -type f | head -5)"
grep -qF "$clone/$absent" "$work/unfinished.log" ||
    { cat "$work/unfinished.log" >&2; fail "installing without $absent does not name it"; }
echo "without $absent: nothing installed, and the message names it"

rm -rf "$work"
