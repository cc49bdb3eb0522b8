# Shared by ./play and ./test: installs the Debian packages that are missing, then
# configures and builds one build directory. Sourced, not run.

PC_PACKAGES=(build-essential cmake pkg-config libsdl2-dev libfreetype-dev libpng-dev
             libadplug-dev libsoxr-dev libgtest-dev libgmock-dev libbenchmark-dev
             fonts-dejavu-core fonts-dejavu-extra fonts-sil-andika fonts-terminus-otb
             desktop-file-utils appstream lintian man-db groff-base dpkg-dev file clang-format jq)
# The window's scenario tests and benchmarks (tests/scenario, bench/window_*.sh): a
# virtual X server, a small window manager, real X key events.
PC_PACKAGES+=(xvfb evilwm xdotool x11-utils libx11-dev libxtst-dev)
# The web build and its tests (scripts/web_build.sh, tests/web/): Emscripten with the
# JS optimiser's parser, dpkg-source for the libraries' Debian sources, the browser.
PC_WEB_PACKAGES=(emscripten node-acorn dpkg-dev chromium)

say() { printf '\033[1m==> %s\033[0m\n' "$*"; }

# install_missing_packages [PACKAGE...]: the given packages, or PC_PACKAGES.
install_missing_packages() {
    local wanted=("$@") missing=()
    [ ${#wanted[@]} -eq 0 ] && wanted=("${PC_PACKAGES[@]}")
    for p in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -eq 0 ]; then
        [ -n "${PC_QUIET:-}" ] || say "All needed Debian packages are installed"
        return
    fi
    say "Installing Debian packages: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
}

# build_tree DIR [cmake options...]
build_tree() {
    local dir=$1
    shift
    say "Configuring $dir"
    cmake -S . -B "$dir" "$@" >/dev/null
    say "Building $dir (this takes a few minutes the first time)"
    cmake --build "$dir" -j "$(nproc)"
}
