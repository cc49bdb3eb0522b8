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
#   page.js page.css sound_queue.js audio_worklet.js
#   data/                     the data files the programs read, and files.json listing them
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
mkdir -p "$out/data" "$out/titles"
titles=(shooter:MIGOTKI hurdles:HOPLA crates:PLAMOTY)
for entry in "${titles[@]}"; do
    p=${entry%%:*}
    cp "$wasm_build/$p.js" "$wasm_build/$p.wasm" "$out/"
    sed -e "s/@PROGRAM@/$p/g" -e "s/@TITLE@/${entry#*:} ($p)/g" host/web/page/game.html >"$out/$p.html"
done
# The page's own files: every one of host/web/page/ but the game page's template and the
# two node tools (the server and the headless runner).
for f in host/web/page/*; do
    case ${f##*/} in game.html | serve.js | node_run.js) ;; *) cp "$f" "$out/" ;; esac
done
# The data files: everything in the native run directory but the programs.
find "$out/data" -mindepth 1 -delete
names=()
for f in "$native"/run/*; do
    [ -f "$f" ] && [ ! -x "$f" ] || continue
    cp "$f" "$out/data/"
    names+=("$(basename "$f")")
done
printf '%s\n' "${names[@]}" | node -e \
    'const n = require("fs").readFileSync(0, "utf8").split("\n").filter(Boolean);
     process.stdout.write(JSON.stringify(n.sort(), null, 1) + "\n");' >"$out/data/files.json"
# The title screens, as the headless programs show them (each after its first scene).
for shot in shooter:2500 hurdles:6400 crates:9000; do
    p=${shot%%:*} ms=${shot#*:}
    (cd "$native/run" && ./"$p" --headless --seed 1 --screenshot "$ms:$out/titles/$p.png" \
        --max-ms "$((ms + 1))" >/dev/null) || [ $? -eq 124 ]
done
say "Web pages: $out (index.html)"
