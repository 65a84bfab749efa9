#!/usr/bin/env bash
# surface3d-render writing a 72-frame turn (--turn 5 --frames 72, a looping GIF) as a whole
# process, against gnuplot 5 drawing the same 50 x 50 wire-frame at the same 72 horizontal
# angles with its gif animate terminal, side by side in one hyperfine run. The angles are those
# of the default picture turned by 5 degrees a frame from 32, so none is a multiple of 90 (where
# surface3d's vertical angle of 30 faults and a frame would be left out).
#
# Usage: bench/turn_vs_gnuplot.sh [BUILD_DIR]     (default: build/bench, from cmake --preset bench)
# RUNS=<n> sets the number of timed runs per command (default 10); the files go to a fresh
# folder under TMPDIR (default /tmp).
set -euo pipefail

build=$(cd "${1:-build/bench}" && pwd)
runs=${RUNS:-10}
render=$build/app/surface3d-render
mesh=$(cd "$(dirname "$0")" && pwd)/surface_mesh.gp
[[ -x $render ]] || { echo "turn_vs_gnuplot.sh: $render is not built" >&2; exit 2; }
command -v gnuplot >/dev/null || { echo "turn_vs_gnuplot.sh: gnuplot not found" >&2; exit 2; }
command -v hyperfine >/dev/null || { echo "turn_vs_gnuplot.sh: hyperfine not found" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# gnuplot's view is (rot_x, rot_z): rot_z turns the surface about the z axis as the horizontal
# angle does; 72 frames, 0.12 s each, looping, red on white, no axes.
cat >"$work/turn.gp" <<'GNUPLOT'
set terminal gif animate delay 12 loop 0 size 750,500 background rgb "white"
set output ARG1
load ARG2
do for [k=0:71] {
    set view 60, (32 + 5 * k) % 360
    splot exp(-x**2 - y**2) * cos(4*x**2 + 2*y**2) with lines linecolor rgb "red"
}
GNUPLOT

hyperfine -N --warmup 2 --runs "$runs" \
    --prepare "rm -f $work/render.gif $work/gnuplot.gif" \
    -n "surface3d-render --turn 5 --frames 72" \
    "$render --alfa 32 --turn 5 --frames 72 $work/render.gif" \
    -n "gnuplot gif animate terminal, 72 frames" \
    "gnuplot -c $work/turn.gp $work/gnuplot.gif $mesh"

# The files of one more run of each, for their sizes and frame counts.
"$render" --alfa 32 --turn 5 --frames 72 "$work/render.gif"
gnuplot -c "$work/turn.gp" "$work/gnuplot.gif" "$mesh"
for file in render.gif gnuplot.gif; do
    printf '%-12s %9d bytes\n' "$file" "$(stat -c %s "$work/$file")"
done
