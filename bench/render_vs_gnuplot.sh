#!/usr/bin/env bash
# surface3d-render as a whole process (start, one default drawing, PNG written) against
# gnuplot 5 drawing the same 50 x 50 wire-frame of the surface into a 750 x 500 PNG with its
# png terminal, side by side in one hyperfine run. The PPM output is timed too: it shows how
# much of the renderer's time is the PNG compression. Then the same on grids of 50, 100, 200
# and 400 steps a side (--steps N against gnuplot's N samples and isosamples), one hyperfine run
# per grid, and the renderer's peak memory at 800 x 800 steps (/usr/bin/time -v).
#
# Usage: bench/render_vs_gnuplot.sh [BUILD_DIR]     (default: build/bench, from cmake --preset bench)
# RUNS=<n> sets the number of timed runs per command (default 50); the pictures go to a fresh
# folder under TMPDIR (default /tmp). HIDDEN=1 times the pictures with hidden lines removed
# instead: surface3d-render --hidden, beside its plain PNG, against gnuplot with `set hidden3d`
# (bench/hidden_vs_gnuplot.sh).
set -euo pipefail

build=$(cd "${1:-build/bench}" && pwd)
runs=${RUNS:-50}
hidden=${HIDDEN:-}
render=$build/app/surface3d-render
mesh=$(cd "$(dirname "$0")" && pwd)/surface_mesh.gp
[[ -x $render ]] || { echo "render_vs_gnuplot.sh: $render is not built" >&2; exit 2; }
command -v gnuplot >/dev/null || { echo "render_vs_gnuplot.sh: gnuplot not found" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The renderer's default picture without axes (the mesh's settings in surface_mesh.gp), red on
# white; with HIDDEN, the surface hiding what lies behind it.
cat >"$work/surface.gp" <<GNUPLOT
set terminal png size 750,500 background rgb "white"
set output ARG1
load ARG2
${hidden:+set hidden3d}
splot exp(-x**2 - y**2) * cos(4*x**2 + 2*y**2) with lines linecolor rgb "red"
GNUPLOT

# The same with ARG3 samples and isosamples a side.
cat >"$work/grid.gp" <<'GNUPLOT'
set terminal png size 750,500 background rgb "white"
set output ARG1
load ARG2
n = int(ARG3)
set samples n, n
set isosamples n, n
splot exp(-x**2 - y**2) * cos(4*x**2 + 2*y**2) with lines linecolor rgb "red"
GNUPLOT

# Each run writes a new file: replacing one on ext4 makes the kernel flush the new data at the
# rename (or at the close after a truncation, as gnuplot writes), which would time the disk.
if [[ -n $hidden ]]; then
    hyperfine -N --warmup 5 --runs "$runs" \
        --prepare "rm -f $work/hidden.png $work/render.png $work/gnuplot.png" \
        -n "surface3d-render --hidden (PNG)" "$render --hidden $work/hidden.png" \
        -n "surface3d-render (PNG)" "$render $work/render.png" \
        -n "gnuplot png terminal, set hidden3d" "gnuplot -c $work/surface.gp $work/gnuplot.png $mesh"
    exit
fi
hyperfine -N --warmup 5 --runs "$runs" \
    --prepare "rm -f $work/render.png $work/render.ppm $work/gnuplot.png" \
    -n "surface3d-render (PNG)" "$render $work/render.png" \
    -n "surface3d-render (PPM)" "$render $work/render.ppm" \
    -n "gnuplot png terminal" "gnuplot -c $work/surface.gp $work/gnuplot.png $mesh"

# The files of one more run of each, for their sizes.
"$render" "$work/render.png" && "$render" "$work/render.ppm"
gnuplot -c "$work/surface.gp" "$work/gnuplot.png" "$mesh"
for file in render.png render.ppm gnuplot.png; do
    printf '%-12s %8d bytes\n' "$file" "$(stat -c %s "$work/$file")"
done

# Grids of N steps a side.
for n in 50 100 200 400; do
    hyperfine -N --warmup 3 --runs "$runs" \
        --prepare "rm -f $work/render.png $work/gnuplot.png" \
        -n "surface3d-render --steps $n" "$render --steps $n $work/render.png" \
        -n "gnuplot isosamples $n" "gnuplot -c $work/grid.gp $work/gnuplot.png $mesh $n"
done

# Peak memory of the renderer on the largest grid.
rm -f "$work/render.png"
/usr/bin/time -v "$render" --steps 800 "$work/render.png" 2>&1 |
    grep -E 'Maximum resident set size|Elapsed' | sed 's/^[[:space:]]*/--steps 800: /'
