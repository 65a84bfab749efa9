#!/usr/bin/env bash
# The cost of one re-drawn frame while turning the surface, side by side on this machine:
#  - surface3d: one gesture frame (fields read, whole 50 x 50 mesh drawn, one full repaint of
#    the view) and a drag of 100 steps through the view's event handling, under Xvfb and under
#    Qt's offscreen platform (bench/gesture_frame_bench.cpp); and the real program dragged 100
#    steps by xdotool under Xvfb, until the last frame is on the screen;
#  - gnuplot: `replot` of the same 50 x 50 wire-frame into its png terminal, the view turned by
#    one degree each time;
#  - matplotlib: `fig.canvas.draw()` of a built 3-D figure of the same wire-frame (Agg), the view
#    turned by one degree each time.
# Medians in milliseconds, and how many times longer the others take than the frame under Xvfb.
#
# Usage: bench/gesture_vs_gnuplot_matplotlib.sh [BUILD_DIR]     (default: build/release)
# FRAMES=<n> sets the frames timed for gnuplot and matplotlib (default 50). Needs xvfb-run,
# gnuplot (gnuplot-nox) and python3-matplotlib: installed with apt-get when missing.
set -euo pipefail

build=$(cd "${1:-build/release}" && pwd)
frames=${FRAMES:-50}
python=/usr/bin/python3 # Debian's, with its python3-matplotlib
bench=$build/bench/gesture_frame_bench
[[ -x $bench ]] || { echo "$0: $bench is not built (release preset)" >&2; exit 2; }

missing=()
command -v xvfb-run >/dev/null || missing+=(xvfb xauth)
command -v gnuplot >/dev/null || missing+=(gnuplot-nox)
$python -c 'import matplotlib' 2>/dev/null || missing+=(python3-matplotlib)
if ((${#missing[@]})); then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Median real time in ms of one benchmark, and in brackets the process's CPU time, from Google
# Benchmark's JSON.
median_ms() {
    $python - "$1" "$2" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
for run in runs:
    if run["run_name"].startswith(sys.argv[2]) and run.get("aggregate_name") == "median":
        print(f'{run["real_time"]:.2f} ({run["cpu_time"]:.2f} CPU)')
PY
}

run_bench() { # platform, output
    "$@" "$bench" --benchmark_repetitions=9 --benchmark_report_aggregates_only=true \
        --benchmark_format=json >"$work/out.json" 2>/dev/null
}
run_bench env QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 1280x1024x24 -noreset' \
    && cp "$work/out.json" "$work/xvfb.json"
run_bench env QT_QPA_PLATFORM=offscreen && cp "$work/out.json" "$work/offscreen.json"
frame_xvfb=$(median_ms "$work/xvfb.json" BM_GestureFrame)
frame_off=$(median_ms "$work/offscreen.json" BM_GestureFrame)
drag_xvfb=$(median_ms "$work/xvfb.json" BM_Drag100Steps)
drag_off=$(median_ms "$work/offscreen.json" BM_Drag100Steps)

# gnuplot: the surface plotted once, then each replot timed on its own.
cat >"$work/turn.gp" <<GNUPLOT
set terminal png size 750,500 background rgb "white"
load "$(cd "$(dirname "$0")" && pwd)/surface_mesh.gp"
set output "$work/first.png"
splot exp(-x**2 - y**2) * cos(4*x**2 + 2*y**2) with lines linecolor rgb "red"
do for [i=1:$frames] {
    set output sprintf("$work/frame%d.png", i)
    set view 60, 30 + i
    t = time(0.0)
    replot
    set output
    print sprintf("%.3f", (time(0.0) - t) * 1000)
}
GNUPLOT
gnuplot "$work/turn.gp" 2>"$work/gnuplot.txt"
gnuplot_ms=$(sort -n "$work/gnuplot.txt" | awk '{v[NR]=$1} END {printf "%.2f", v[int((NR+1)/2)]}')

matplotlib_ms=$($python - "$frames" <<'PY'
import statistics, sys, time
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
import numpy as np

x = np.linspace(-2.5, 2.5, 50)
X, Y = np.meshgrid(x, x)
Z = np.exp(-X**2 - Y**2) * np.cos(4 * X**2 + 2 * Y**2)
fig = plt.figure(figsize=(7.5, 5), dpi=100)
ax = fig.add_subplot(projection="3d")
ax.plot_wireframe(X, Y, Z, color="red", linewidth=1)
ax.set_axis_off()
fig.canvas.draw()
times = []
for i in range(int(sys.argv[1])):
    ax.view_init(30, 30 + i)
    start = time.perf_counter()
    fig.canvas.draw()
    times.append((time.perf_counter() - start) * 1000)
print(f"{statistics.median(times):.2f}")
PY
)

# The real program under its own Xvfb, a drag of 100 one-pixel motions to the left sent by
# xdotool in one go: the time from sending the first motion until the view shows the last
# frame (horizontal angle 30 + 50 = 80), found by taking screenshots; their own cost (tens of
# milliseconds) bounds how finely it is seen.
end_to_end_drag() {
    local display=:$((90 + RANDOM % 100)) program="$build/app/surface3d"
    local render="$build/app/surface3d-render"
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    local server=$!
    sleep 1
    env DISPLAY="$display" QT_QPA_PLATFORM=xcb "$program" >/dev/null 2>&1 &
    local app=$!
    local view=""
    for _ in $(seq 100); do
        view=$(DISPLAY=$display xdotool search --onlyvisible --name '^Center Projection' 2>/dev/null | head -1) || true
        [[ -n $view ]] && break
        sleep 0.1
    done
    "$render" --alfa=80 "$work/last.ppm" >/dev/null
    convert "$work/last.ppm" -crop 749x499+0+0 +repage "$work/last_crop.ppm"
    local steps=(mousemove --window "$view" 400 250 mousedown 1)
    for i in $(seq 1 100); do
        steps+=(mousemove --window "$view" $((400 - i)) 250)
    done
    steps+=(mouseup 1)
    local start sent end shown=""
    start=$(date +%s%N)
    DISPLAY=$display xdotool "${steps[@]}"
    sent=$(date +%s%N)
    for _ in $(seq 200); do
        DISPLAY=$display import -window "$view" -crop 749x499+1+1 +repage "$work/shot.ppm"
        if [[ $(compare -metric AE "$work/shot.ppm" "$work/last_crop.ppm" null: 2>&1) == 0 ]]; then
            shown=yes
            break
        fi
    done
    end=$(date +%s%N)
    kill "$app" "$server" 2>/dev/null || true
    wait "$app" "$server" 2>/dev/null || true
    if [[ -n $shown ]]; then
        echo "$(((end - start) / 1000000)) ($(((sent - start) / 1000000)) sending)"
    else
        echo "never shown"
    fi
}
drag_e2e=$(end_to_end_drag)

ratio() { $python -c "print(f'{$1 / ${2%% *}:.1f}')"; }
printf '%-46s %22s %s\n' "one re-drawn frame, median" "ms" "x surface3d (Xvfb)"
printf '%-46s %22s\n' "surface3d gesture frame, Xvfb" "$frame_xvfb"
printf '%-46s %22s\n' "surface3d gesture frame, offscreen" "$frame_off"
printf '%-46s %22s\n' "surface3d drag of 100 steps, Xvfb (whole)" "$drag_xvfb"
printf '%-46s %22s\n' "surface3d drag of 100 steps, offscreen (whole)" "$drag_off"
printf '%-46s %22s\n' "surface3d drag of 100 steps by xdotool, Xvfb" "$drag_e2e"
printf '%-46s %22s %s\n' "gnuplot replot, png terminal" "$gnuplot_ms" "$(ratio "$gnuplot_ms" "$frame_xvfb")"
printf '%-46s %22s %s\n' "matplotlib canvas.draw(), Agg" "$matplotlib_ms" "$(ratio "$matplotlib_ms" "$frame_xvfb")"
