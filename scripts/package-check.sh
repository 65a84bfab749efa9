#!/usr/bin/env bash
# Builds the Debian package from a clean copy of the tree and checks it as a user would meet it:
# lintian reports no error or warning; the AppStream metainfo validates; installed, the renderer in /usr/bin draws the default
# picture, a formula's and one with labels byte for byte as the build tree's does; the menu entry is valid and starts the window
# program, which shows both its windows on an X server of its own; purged, none of the package's
# files is left. Installs what it needs with apt-get (as root or with sudo).
# Expects build/release/app/surface3d-render (scripts/test.sh builds it).
set -euo pipefail
cd "$(dirname "$0")/.."
tree=$PWD
tree_renderer=$tree/build/release/app/surface3d-render

fail() {
    echo "package-check: $*" >&2
    exit 1
}

[ -x "$tree_renderer" ] || fail "no $tree_renderer to compare with: run scripts/test.sh first"

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# Other builds on the machine may hold the package manager's lock for a while: wait for it.
apt_get() { DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 "$@"; }

# Installing and purging the package needs root anyway; packages already there cost a second.
apt_get install -y -qq --no-install-recommends \
    dpkg-dev debhelper fakeroot lintian desktop-file-utils appstream man-db xvfb xauth xdotool \
    x11-utils openbox git >/dev/null

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
wm_pid=""
installed_by_us=false
cleanup() {
    [ -z "$app_pid" ] || kill "$app_pid" 2>/dev/null || true
    [ -z "$wm_pid" ] || kill "$wm_pid" 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    if $installed_by_us; then
        apt_get purge -y -qq surface3d >/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

step() { echo "-- $*"; }

# A clean copy: the tracked files and new ones, nothing git ignores (no build trees). The
# package is built there, so nothing the build writes lands in this tree.
step "copying the tree to $work/surface3d"
src=$work/surface3d
mkdir "$src"
git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar --null -T - -cf - | tar -xf - -C "$src"

step "installing the build dependencies"
apt_get build-dep -y -qq --no-install-recommends "$src" >/dev/null

step "building the source and binary packages"
(cd "$src" && DEB_BUILD_OPTIONS="parallel=$(nproc)" dpkg-buildpackage -us -uc) \
    >"$work/build.log" 2>&1 || {
    tail -n 60 "$work/build.log"
    fail "dpkg-buildpackage failed (whole log above, last 60 lines)"
}
grep -E "tests passed|tests failed" "$work/build.log" || true
deb=$(echo "$work"/surface3d_*.deb)
[ -f "$deb" ] || fail "no surface3d_*.deb was built"

step "lintian"
lintian --info --fail-on error,warning "$work"/surface3d_*.changes ||
    fail "lintian reports errors or warnings (above)"

step "installing $deb"
apt_get install -y -qq --no-install-recommends "$deb" >/dev/null
installed_by_us=true
mapfile -t package_files < <(dpkg-query -L surface3d)

step "the installed renderer against the build tree's"
for ext in png ppm; do
    /usr/bin/surface3d-render "$work/installed.$ext"
    "$tree_renderer" "$work/tree.$ext"
    cmp "$work/installed.$ext" "$work/tree.$ext" ||
        fail "the installed renderer's default .$ext differs from the build tree's"
done
# A formula and labels need the stages' modules, which the installed renderer finds in the
# package's library folder.
for options in "--function x^2-y^2" "--axes"; do
    /usr/bin/surface3d-render $options "$work/installed.png" ||
        fail "the installed renderer fails with $options"
    "$tree_renderer" $options "$work/tree.png"
    cmp "$work/installed.png" "$work/tree.png" ||
        fail "the installed renderer's picture with $options differs from the build tree's"
done

step "the AppStream metainfo"
metainfo=/usr/share/metainfo/org.example.surface3d.metainfo.xml
appstreamcli validate --pedantic --no-net "$metainfo" ||
    fail "appstreamcli reports the problems above in $metainfo"

step "the menu entry starts the window program: both windows, bare and under openbox"
entry=/usr/share/applications/org.example.surface3d.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate reports the problems above"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ "$(PATH=/usr/bin:/bin command -v "$exec_line")" = /usr/bin/surface3d ] ||
    fail "the menu entry runs \"$exec_line\", not /usr/bin/surface3d"

Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1024x768x24 3>"$work/display" \
    2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
display=:$(head -n 1 "$work/display")

# The program under the given window manager ("" for none) shows both its windows.
shows_both_windows() {
    local wm=$1
    if [ -n "$wm" ]; then
        DISPLAY=$display "$wm" >"$work/$wm.log" 2>&1 &
        wm_pid=$!
        local running=false
        for _ in $(seq 100); do
            DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" &&
                running=true && break
            sleep 0.1
        done
        $running || fail "$wm did not start: $(cat "$work/$wm.log")"
    fi
    env -i PATH=/usr/bin:/bin HOME="$work/home" DISPLAY="$display" QT_QPA_PLATFORM=xcb \
        "$exec_line" >"$work/app.log" 2>&1 &
    app_pid=$!
    for title in '^Control Panel$' '^Center Projection of z=f\(x,y\)$'; do
        DISPLAY=$display timeout 30 xdotool search --sync --onlyvisible --name "$title" \
            >/dev/null ||
            fail "no window \"$title\" within 30 s (window manager: ${wm:-none});" \
                "the program said: $(cat "$work/app.log")"
    done
    kill -0 "$app_pid" 2>/dev/null || fail "surface3d ended right after showing its windows"
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
    if [ -n "$wm_pid" ]; then
        kill "$wm_pid"
        wait "$wm_pid" 2>/dev/null || true
        wm_pid=""
    fi
}

mkdir "$work/home"
shows_both_windows ""
shows_both_windows openbox

step "purging the package"
apt_get purge -y -qq surface3d >/dev/null
installed_by_us=false
left=()
for f in "${package_files[@]}"; do
    # Folders such as /usr/bin are shared with other packages (dpkg lists / as "/."); the
    # package's own files and its own folders (those no other package has) must be gone.
    [ "$f" != /. ] || continue
    if [ -e "$f" ] && { [ ! -d "$f" ] || [ -z "$(dpkg-query -S "$f" 2>/dev/null)" ]; }; then
        left+=("$f")
    fi
done
((${#left[@]} == 0)) || fail "purge left: ${left[*]}"
echo "package-check: all checks passed"
