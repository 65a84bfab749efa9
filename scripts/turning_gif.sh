#!/usr/bin/env bash
# Makes docs/turning-surface.gif: the default surface turned once around, 24 pictures from
# surface3d-render 15 degrees apart (horizontal angles 35, 50, ..., 380: none of them a multiple
# of 90, where a vertical angle of 30 faults), assembled with ImageMagick. Two colours and only
# the changed part of each picture stored keep it under 1 MB.
# Usage: scripts/turning_gif.sh [BUILD_DIR]     (default: build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
render=${1:-build/release}/render/surface3d-render
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for k in $(seq 0 23); do
    "$render" --alfa "$((35 + 15 * k))" "$work/$(printf %02d "$k").ppm"
done
convert -delay 12 -loop 0 "$work"/*.ppm +dither -colors 2 -layers Optimize docs/turning-surface.gif
ls -l docs/turning-surface.gif
