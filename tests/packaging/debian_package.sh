#!/usr/bin/env bash
# debian_package.sh BUILD_DIR OUT_DIR EXPLAINED GAME...
# cpack -G DEB from the build makes one package; lintian finds no error in it, and every
# warning it gives is one that EXPLAINED (docs/packaging.md) explains. The package holds
# the three commands and nothing outside /usr, and depends on the libraries the programs
# link (computed from the binaries) and the two the window loads when it opens.
source "$(dirname "$0")/common.sh"
need_tool dpkg-shlibdeps dpkg-dev
need_tool lintian lintian
build=$1 out=$2 explained=$3
shift 3
rm -rf "$out"
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log" >&2; fail "cpack"; }
debs=("$out"/*.deb)
[ ${#debs[@]} -eq 1 ] || fail "cpack made ${#debs[@]} packages"
deb=${debs[0]}

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for game in "$@"; do
    echo "$contents" | grep -qx "./usr/games/$game" || fail "no /usr/games/$game in the package"
    echo "$contents" | grep -qx "./usr/lib/$game/$game" || fail "no /usr/lib/$game/$game"
done
outside=$(echo "$contents" | grep -v -e '^\./$' -e '^\./usr/' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2 libx11 libadplug libsoxr libc6 libstdc++; do
    echo "$depends" | grep -q "$lib" || fail "Depends does not name $lib: $depends"
done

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
echo "$(basename "$deb"): lintian finds no error; Depends: $depends"
