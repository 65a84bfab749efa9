#!/usr/bin/env bash
# The window program's own figures against a minimal Qt 6 Widgets program that shows one
# 750 x 500 window (and the same window with one label, the cost of showing any text), on a
# private Xvfb display:
#   - start-up to all windows shown (window_probe, both programs alternately; and hyperfine,
#     which also counts the probe's own start and the kill),
#   - peak memory (VmHWM when shown, and /usr/bin/time -v over a run closed by its window),
#   - one Start with its 100 repaints (window_start_bench, under Xvfb and offscreen).
#
# Usage: bench/window_bench.sh [BUILD_DIR]     (default: build/bench, from cmake --preset bench)
# The build needs the targets surface3d, minimal_window, window_probe and window_start_bench
# (SURFACE3D_BUILD_BENCH=ON). RUNS=<n> sets the number of start-ups per program (default 20).
set -euo pipefail

build=$(cd "${1:-build/bench}" && pwd)
runs=${RUNS:-20}
surface3d=$build/app/surface3d
minimal=$build/bench/minimal_window
probe=$build/bench/window_probe
start_bench=$build/bench/window_start_bench
for program in "$surface3d" "$minimal" "$probe" "$start_bench"; do
    [[ -x $program ]] || { echo "window_bench.sh: $program is not built" >&2; exit 2; }
done
panel='Control Panel'
view='Center Projection of z=f(x,y)'

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A display of our own; Xvfb writes its number once it accepts clients. -noreset keeps a client
# that is still connecting from being cut off when the previous one leaves.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
export DISPLAY=:$(cat "$work/display")
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p"; }

echo "== Start-up to all windows shown, $runs runs each (window_probe, in turn)"
: >"$work/s3d" && : >"$work/min" && : >"$work/label"
for _ in $(seq "$runs"); do
    "$probe" "$panel" "$view" -- "$surface3d" >>"$work/s3d"
    "$probe" Minimal -- "$minimal" >>"$work/min"
    "$probe" Minimal -- "$minimal" --label >>"$work/label"
done
report() { # name, file; sets ms and kb
    ms=$(field shown_ms <"$2" | median)
    kb=$(field peak_rss_kb <"$2" | median)
    printf '%-24s shown after %7.1f ms (median)   peak RSS when shown %7.0f KiB\n' "$1" "$ms" "$kb"
}
report surface3d "$work/s3d" && s3d_ms=$ms && s3d_kb=$kb
report minimal_window "$work/min" && min_ms=$ms && min_kb=$kb
report "minimal_window --label" "$work/label" && label_ms=$ms && label_kb=$kb
awk -v a="$s3d_ms" -v b="$min_ms" -v c="$s3d_kb" -v d="$min_kb" -v e="$label_ms" -v f="$label_kb" \
    'BEGIN {printf "surface3d / minimal_window:          start-up %.2fx   memory %.2fx\n", a / b, c / d
            printf "surface3d / minimal_window --label:  start-up %.2fx   memory %.2fx\n", a / e, c / f}'

echo
echo "== The same as whole probe runs (hyperfine)"
hyperfine -N --warmup 3 --runs "$runs" \
    -n surface3d "$probe '$panel' '$view' -- $surface3d" \
    -n minimal_window "$probe Minimal -- $minimal" \
    -n "minimal_window --label" "$probe Minimal -- $minimal --label"

echo
echo "== Peak memory over a run that ends by closing its window (/usr/bin/time -v)"
for program in surface3d minimal_window; do
    if [[ $program == surface3d ]]; then
        "$probe" --close "$view" "$panel" -- /usr/bin/time -v "$surface3d" >/dev/null 2>"$work/time"
    else
        "$probe" --close Minimal -- /usr/bin/time -v "$minimal" >/dev/null 2>"$work/time"
    fi
    printf '%-16s %s\n' "$program" "$(grep 'Maximum resident' "$work/time" | sed 's/^[[:space:]]*//')"
done

echo
echo "== One Start with its 100 repaints (window_start_bench)"
"$start_bench" --benchmark_min_time=2 --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -E 'Benchmark|BM_'
echo "-- the same on the offscreen platform (no X server)"
QT_QPA_PLATFORM=offscreen "$start_bench" --benchmark_min_time=2 --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -E 'BM_'
