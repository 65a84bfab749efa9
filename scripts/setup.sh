#!/usr/bin/env bash
# Installs the Debian packages a CMake preset needs (only those missing), then configures and
# builds that preset. Usage: scripts/setup.sh [preset]   (default: release)
#
#   run                          the two programs alone (build/run, no tests): the compiler, CMake
#                                and the libraries and fonts the programs use
#   release, dev, bench, sanitize  the same and everything the tests, the benchmarks, the fuzz
#                                targets and the formatting check use
#
# JOBS sets the build's parallel jobs (default: every processor).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}
jobs=${JOBS:-$(nproc)}

# What the programs' own CMake files find (Qt 6 Widgets, xcb and xcb-ewmh, fontconfig, cairo,
# HarfBuzz and its subsetter, libpng and zlib, giflib, muParser, utfcpp) and what they need at run time: the panel's fonts
# and, on a Wayland desktop without XWayland, Qt's Wayland plugin.
program_packages=(
    build-essential cmake pkg-config
    qt6-base-dev libxcb1-dev libxcb-ewmh-dev libfontconfig-dev libcairo2-dev libharfbuzz-dev
    libpng-dev zlib1g-dev libgif-dev libmuparser-dev libutfcpp-dev
    fonts-liberation fonts-dejavu-core qt6-wayland
)
# The test suites: GoogleTest; the end-to-end tests' X servers, window managers, Wayland
# compositor, screenshot and clipboard tools and AT-SPI bus; the SVG and PDF readers of the
# vector tests and FreeType, which reads the embedded face back; the menu entry's and metainfo's
# validators. Then Google Benchmark, hyperfine and gnuplot for the benchmark scripts (gnuplot the
# peer they measure beside), and clang for the fuzz targets and the formatting check.
development_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev hyperfine gnuplot-nox
    xvfb xauth xdotool x11-utils xclip imagemagick libx11-dev libxcomposite-dev libxres-dev
    librsvg2-bin poppler-utils libfreetype-dev appstream desktop-file-utils
    openbox fluxbox weston xwayland
    dbus-daemon dbus-bin at-spi2-core python3-pyatspi
    clang libclang-rt-14-dev clang-format
)
packages=("${program_packages[@]}")
[ "$preset" = run ] || packages+=("${development_packages[@]}")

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
cmake --build --preset "$preset" -j "$jobs"
