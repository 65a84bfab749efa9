#!/usr/bin/env bash
# Sets up what building and running need on a fresh Debian 12 machine (no test tools), builds the
# two programs without their tests, and starts the window program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh run
program=build/run/app/surface3d
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Built $program, but there is no display to show it on."
    echo "On a machine without a desktop, start it under a virtual X server (Debian package xvfb):"
    echo "    xvfb-run -s '-screen 0 1024x768x24' $program"
    exit 1
fi
exec "$program"
