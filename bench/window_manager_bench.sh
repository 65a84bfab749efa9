#!/usr/bin/env bash
# Start-up under a window manager: from launch until both windows are shown (framed and
# mapped), against the minimal Qt 6 Widgets window with one label (and beside the same two
# windows and controls in plain Qt, minimal_window --two-windows), under openbox and under
# fluxbox, each on a private Xvfb display (MANAGERS="openbox fluxbox none" to choose; none: a bare
# X server). The programs take turns within one run, so that a busy machine slows them alike, and
# each round starts with the next one. A second build of the program (an older one, to compare)
# may be named after the build folder; it takes its turn too.
#
# Usage: bench/window_manager_bench.sh [BUILD_DIR] [OTHER_SURFACE3D]
#        (BUILD_DIR default: build/bench, from cmake --preset bench; it needs the targets
#        surface3d, minimal_window and window_probe). RUNS=<n> start-ups per program (default 20).
set -euo pipefail

build=$(cd "${1:-build/bench}" && pwd)
other=${2:-}
runs=${RUNS:-20}
surface3d=$build/app/surface3d
minimal=$build/bench/minimal_window
probe=$build/bench/window_probe
for program in "$surface3d" "$minimal" "$probe" ${other:+"$other"}; do
    [[ -x $program ]] || { echo "window_manager_bench.sh: $program is not built" >&2; exit 2; }
done
panel='Control Panel'
view='Center Projection of z=f(x,y)'

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p"; }

# Starts Xvfb and the window manager $1 with a home of their own; sets DISPLAY.
start_session() {
    local home=$work/$1
    mkdir -p "$home/.fluxbox" "$home/runtime"
    chmod 700 "$home/runtime"
    # fluxbox: its Debian style names a wallpaper that is not installed and says so in a box.
    echo 'background: none' >"$home/.fluxbox/overlay"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$home/display" \
        2>/dev/null &
    pids+=($!)
    for _ in $(seq 100); do [[ -s $home/display ]] && break; sleep 0.05; done
    export DISPLAY=:$(cat "$home/display")
    export XDG_RUNTIME_DIR=$home/runtime
    case $1 in
    openbox) HOME=$home XDG_CONFIG_HOME=$home openbox --sm-disable >/dev/null 2>&1 & ;;
    fluxbox) HOME=$home XDG_CONFIG_HOME=$home fluxbox >/dev/null 2>&1 & ;;
    none) return ;;
    esac
    pids+=($!)
    for _ in $(seq 200); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
    sleep 1 # the window manager settles (fluxbox draws its toolbar)
}

unset QT_QPA_PLATFORM WAYLAND_DISPLAY
for manager in ${MANAGERS:-openbox fluxbox}; do
    start_session "$manager"
    : >"$work/s3d" && : >"$work/other" && : >"$work/label" && : >"$work/two"
    # Each round starts with the next program: the one started just after another's windows were
    # killed finds the window manager still busy with them, and no program should always be it.
    programs=(s3d label two ${other:+other})
    for round in $(seq 0 $((runs - 1))); do
        for k in "${!programs[@]}"; do
            case ${programs[(round + k) % ${#programs[@]}]} in
            s3d) "$probe" "$panel" "$view" -- "$surface3d" >>"$work/s3d" ;;
            other) "$probe" "$panel" "$view" -- "$other" >>"$work/other" ;;
            label) "$probe" Minimal -- "$minimal" --label >>"$work/label" ;;
            two) "$probe" "$panel" "$view" -- "$minimal" --two-windows >>"$work/two" ;;
            esac
        done
    done
    label_ms=$(field shown_ms <"$work/label" | median)
    echo "== $manager: start-up to all windows shown, median of $runs runs"
    report() { # name, file
        local ms
        ms=$(field shown_ms <"$2" | median)
        awk -v n="$1" -v a="$ms" -v b="$label_ms" \
            'BEGIN {printf "%-28s %7.1f ms   %.2fx minimal_window --label\n", n, a, a / b}'
    }
    report surface3d "$work/s3d"
    [[ -z $other ]] || report "$(basename "$(dirname "$other")")/surface3d" "$work/other"
    report "minimal_window --two-windows" "$work/two"
    report "minimal_window --label" "$work/label"
    kill "${pids[@]}" 2>/dev/null || true
    wait 2>/dev/null || true
    pids=()
done
