#!/usr/bin/env bash
# Sets up everything on a fresh Debian 12 machine, builds, and starts the window program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh release
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Built build/release/app/surface3d, but there is no display to show it on."
    echo "On a machine without a desktop, start it under a virtual X server:"
    echo "    xvfb-run -s '-screen 0 1024x768x24' build/release/app/surface3d"
    exit 1
fi
exec build/release/app/surface3d
