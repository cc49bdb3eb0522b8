#!/usr/bin/env bash
# Builds the web pages of the programs: scripts/web_build.sh [OUT_DIR] [NATIVE_BUILD]
# (defaults build/web and build). The native tree must be built: its generators made the
# data files and the pictures built into the programs, and its headless programs take the
# title pictures of the index page. Installs the Debian packages of the web build when
# they are missing, fetches the sources of the two libraries the native build links
# (Debian's source packages of the versions installed), compiles everything with
# Debian's Emscripten into OUT_DIR-wasm, and lays out OUT_DIR:
#   index.html                the three games, each with its title screen
#   shooter.html ...          one page per game
#   shooter.js shooter.wasm   ... the programs
#   page.js page_*.js keypad.js offline.js page.css sound_queue.js audio_worklet.js
#                             the pages' scripts and style
#   *.webmanifest icons/      what installing a page to a home screen takes
#   sw.js                     the service worker that keeps every file for use offline
#   data/                     the data files the programs read, and files.json listing
#                             each program's
#   titles/                   the title screens of the index page
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source scripts/setup.sh

out=$(realpath -m "${1:-build/web}")
native=$(realpath -m "${2:-build}")
wasm_build=$out-wasm
deps=$out-deps
programs=(shooter hurdles crates)

web_packages=("${PC_WEB_PACKAGES[@]}")
command -v npm >/dev/null || web_packages+=(npm)
install_missing_packages "${web_packages[@]}"
export NODE_PATH=/usr/share/nodejs  # where Debian's Emscripten finds acorn

for p in "${programs[@]}"; do
    [ -x "$native/run/$p" ] || { echo "web build: $native/run/$p is not built" >&2; exit 1; }
done

# The Debian archives apt uses, as source lines.
debian_archives() {
    apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT) $(ORIGIN)' \
            'Created-By: Packages' | awk '$4 == "Debian" { print $1, $2, $3 }' | sort -u |
        while read -r uri suite component; do
            echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $suite $component"
        done
}

# fetch_source PACKAGE SOURCE_PACKAGE: the unpacked source of the installed version, in
# $deps; prints its directory.
fetch_source() {
    local package=$1 source=$2 version dir apt=$deps/apt
    version=$(dpkg-query -W -f='${Version}' "$package")
    dir=$deps/$source-$version
    if [ ! -d "$dir" ]; then
        say "Fetching Debian's source of $source $version" >&2
        mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/sources" "$dir.tmp"
        debian_archives >"$apt/sources/debian-src.list"
        if [ ! -s "$apt/sources/debian-src.list" ]; then
            # No package lists yet (a fresh machine): apt learns its archives first.
            local sudo=""
            [ "$(id -u)" -ne 0 ] && sudo="sudo"
            $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q >&2
            debian_archives >"$apt/sources/debian-src.list"
        fi
        [ -s "$apt/sources/debian-src.list" ] || { echo "web build: no Debian archive configured for apt" >&2; exit 1; }
        local opts=(-o "Dir::Etc::SourceList=$apt/sources/debian-src.list" -o "Dir::Etc::SourceParts=-"
                    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -q)
        apt-get "${opts[@]}" update >&2
        (cd "$dir.tmp" && apt-get "${opts[@]}" source "$source=$version" >&2)
        mv "$(find "$dir.tmp" -mindepth 1 -maxdepth 1 -type d | head -1)" "$dir"
        rm -rf "$dir.tmp"
    fi
    echo "$dir"
}
adplug=$(fetch_source libadplug-dev adplug)
soxr=$(fetch_source libsoxr-dev libsoxr)

say "Configuring $wasm_build"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
emcmake cmake -S host/web -B "$wasm_build" -DCMAKE_BUILD_TYPE=Release -DPC_NATIVE_BUILD="$native" \
    -DPC_ADPLUG_SOURCE="$adplug" -DPC_SOXR_SOURCE="$soxr" "${launcher[@]}" >/dev/null
say "Building the programs for the web (WebAssembly)"
cmake --build "$wasm_build" --target "${programs[@]}" -j "${PC_JOBS:-$(nproc)}"

say "Laying out $out"
rm -rf "$out"
mkdir -p "$out/data" "$out/titles" "$out/icons"
titles=(shooter:MIGOTKI hurdles:HOPLA crates:PLAMOTY)
for entry in "${titles[@]}"; do
    p=${entry%%:*}
    cp "$wasm_build/$p.js" "$wasm_build/$p.wasm" "$out/"
    sed -e "s/@PROGRAM@/$p/g" -e "s/@TITLE@/${entry#*:} ($p)/g" host/web/page/game.html >"$out/$p.html"
done
# The page's own files: every one of host/web/page/ but the game page's template, the
# service worker's template and the node tools (the server, the headless runner, the
# writers of the icons and of the service worker, the PNG files' reader).
for f in host/web/page/*; do
    case ${f##*/} in
        game.html | sw.js | serve.js | node_run.js | web_icons.js | offline_cache.js | png.js) ;;
        *) cp "$f" "$out/" ;;
    esac
done
# The data files each program opens (its event log lists them: `--log`), by name or
# pattern in the native run directory; data/files.json lists them for each page, which
# fetches only its own.
declare -A data_files=(
    [shooter]="konfig.rj font24.2kf font18.1kf e14x8.fon znaczek.bin paleta.rgb mapy.bin *.sam"
    [hurdles]="SKOCZEK.BMP SKOCZEKG.BMP SKOCZANF.BMP PLOTEK.BMP INS.INS yellowrt.not *.WAV font24.2kf e14x8.fon Z.BIN"
    [crates]="plamoty.bin symbole.bin drobaty.bin strzamki.bin ludki.bin font24.2kf e14x8.fon Z.BIN"
)
lists=()
for p in "${programs[@]}"; do
    names=()
    for pattern in ${data_files[$p]}; do
        matched=0
        for f in "$native"/run/$pattern; do
            [ -f "$f" ] || continue
            cp "$f" "$out/data/"
            names+=("$(basename "$f")")
            matched=1
        done
        [ $matched = 1 ] || { echo "web build: $p's data file $pattern is not in $native/run" >&2; exit 1; }
    done
    lists+=("$p" "${names[*]}")
done
printf '%s\n' "${lists[@]}" | node -e \
    'const l = require("fs").readFileSync(0, "utf8").split("\n");
     const files = {};
     for (let i = 0; i + 1 < l.length; i += 2) files[l[i]] = l[i + 1].split(" ").sort();
     process.stdout.write(JSON.stringify(files, null, 1) + "\n");' >"$out/data/files.json"
# The icons of the installed pages, from the desktop icons the native build draws.
icons=$native/packaging/icons
if ! ls "$icons"/256x256/apps/*.crates.png >/dev/null 2>&1; then
    say "Drawing the icons of the games"
    cmake --build "$native" --target packaging_files >/dev/null
fi
node host/web/page/web_icons.js "$icons" "$out/icons"
# The title screens, as the headless programs show them (each after its first scene).
for shot in shooter:2500 hurdles:6400 crates:9000; do
    p=${shot%%:*} ms=${shot#*:}
    (cd "$native/run" && ./"$p" --headless --seed 1 --screenshot "$ms:$out/titles/$p.png" \
        --max-ms "$((ms + 1))" >/dev/null) || [ $? -eq 124 ]
done
# Last, the service worker, with every file above and a cache named after them.
cache=$(node host/web/page/offline_cache.js "$out")
say "Web pages: $out (index.html; offline cache $cache)"
