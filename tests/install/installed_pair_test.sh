#!/usr/bin/env bash
# The menu entry and the AppStream metainfo as they are installed: each valid by its own
# validator, and the two a pair (the metainfo's component id is the menu entry's name without
# ".desktop", and names it as its launchable). appstreamcli validate-tree reads the installed
# tree as a software centre does: a metainfo whose id differs from its file name, or whose menu
# entry is not there, fails it.
# Usage: installed_pair_test.sh BUILD_DIR
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

fail() {
    echo "installed_pair_test: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$root/usr" >/dev/null
entries=("$root"/usr/share/applications/*.desktop)
metainfos=("$root"/usr/share/metainfo/*.metainfo.xml)
((${#entries[@]} == 1)) || fail "not one menu entry installed: ${entries[*]}"
((${#metainfos[@]} == 1)) || fail "not one metainfo installed: ${metainfos[*]}"
entry=${entries[0]}
metainfo=${metainfos[0]}

desktop-file-validate "$entry" || fail "desktop-file-validate reports the problems above"
appstreamcli validate-tree --pedantic --no-net "$root" ||
    fail "appstreamcli validate-tree reports the problems above"

# The pair, read from the installed files.
id=$(sed -n 's:^ *<id>\(.*\)</id> *$:\1:p' "$metainfo")
launchable=$(sed -n 's:^ *<launchable type="desktop-id">\(.*\)</launchable> *$:\1:p' "$metainfo")
name=$(basename "$entry")
[ "$id.desktop" = "$name" ] || fail "the metainfo's id \"$id\" is not the menu entry's name \"$name\""
[ "$launchable" = "$name" ] || fail "the metainfo launches \"$launchable\", not \"$name\""
[ "$(basename "$metainfo")" = "$id.metainfo.xml" ] ||
    fail "the metainfo's file name $(basename "$metainfo") does not carry its id \"$id\""
echo "installed_pair_test: $name and $(basename "$metainfo") agree"
