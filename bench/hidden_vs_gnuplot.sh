#!/usr/bin/env bash
# surface3d-render --hidden as a whole process (start, one default drawing with hidden lines
# removed, PNG written) against gnuplot 5 drawing the same 50 x 50 mesh with `set hidden3d` into
# a 750 x 500 PNG, side by side in one hyperfine run; the renderer's plain PNG beside them shows
# what removing the hidden lines costs. render_vs_gnuplot.sh with HIDDEN=1.
#
# Usage: bench/hidden_vs_gnuplot.sh [BUILD_DIR]     (default: build/bench, from cmake --preset bench)
# RUNS=<n> sets the number of timed runs per command (default 50).
HIDDEN=1 exec "$(dirname "$0")/render_vs_gnuplot.sh" "$@"
