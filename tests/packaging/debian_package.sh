#!/usr/bin/env bash
# debian_package.sh BUILD_DIR OUT_DIR EXPLAINED ID_PREFIX GAME...
# cpack -G DEB from the build makes one package; lintian finds no error in it, and every
# warning it gives is one that EXPLAINED (docs/packaging.md) explains. The package holds
# every game's program, command, desktop entry, metainfo, icons and manual pages, the
# package's documents, and nothing outside /usr, and depends on the libraries the programs
# link (computed from the binaries) and the two the window loads when it opens.
source "$(dirname "$0")/common.sh"
need_tool dpkg-shlibdeps dpkg-dev
need_tool lintian lintian
build=$1 out=$2 explained=$3 id=$4
shift 4
rm -rf "$out"
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log" >&2; fail "cpack"; }
debs=("$out"/*.deb)
[ ${#debs[@]} -eq 1 ] || fail "cpack made ${#debs[@]} packages"
deb=${debs[0]}

dpkg-deb -c "$deb" | awk '{print $6}' >"$out/contents"
expect_installed_files "$out/contents" /usr "$id" "$@"
outside=$(grep -v -e '^\./$' -e '^\./usr/' "$out/contents" || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2 libx11 libadplug libsoxr libc6 libstdc++; do
    echo "$depends" | grep -q "$lib" || fail "Depends does not name $lib: $depends"
done

lintian_check "$deb" "$explained"
echo "$(basename "$deb"): every file in place, lintian finds no error; Depends: $depends"
