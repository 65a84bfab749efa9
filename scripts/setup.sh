#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (only those missing), then
# configures and builds the given CMake preset. Usage: scripts/setup.sh [preset]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}

packages=(
    build-essential cmake pkg-config
    qt6-base-dev fonts-liberation fonts-dejavu-core libcairo2-dev libgif-dev libmuparser-dev
    libgtest-dev libgmock-dev libbenchmark-dev libpng-dev zlib1g-dev libutfcpp-dev
    xvfb xauth xdotool x11-utils xclip imagemagick libx11-dev libxcb1-dev libxcb-ewmh-dev
    libfontconfig-dev libxcomposite-dev libxres-dev librsvg2-bin poppler-utils appstream desktop-file-utils
    openbox fluxbox weston xwayland qt6-wayland
    dbus-daemon dbus-bin at-spi2-core python3-pyatspi
    clang libclang-rt-14-dev clang-format
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -o DPkg::Lock::Timeout=900 -y -qq --no-install-recommends "${missing[@]}"
fi

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
