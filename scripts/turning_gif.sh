#!/usr/bin/env bash
# Makes docs/turning-surface.gif: the default surface turned once around, 24 frames 15 degrees
# apart from the horizontal angle 35 (none of them a multiple of 90, where a vertical angle of 30
# faults). Usage: scripts/turning_gif.sh [BUILD_DIR]     (default: build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
"${1:-build/release}"/app/surface3d-render --alfa 35 --turn 15 --frames 24 docs/turning-surface.gif
