#!/usr/bin/env bash
# Validates the menu entry and the AppStream metadata with the desktop's own tools and
# checks that they name the program the way the installed files are named.
# Usage: validate-metadata.sh DESKTOP METAINFO VERSION [MANPAGE...]
# Exit 77 (skipped) where a validator is not installed.
set -euo pipefail
desktop=$1
metainfo=$2
version=$3
shift 3
manpages=("$@")

for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || { echo "skip: $tool is not installed"; exit 77; }
done

fail() { echo "FAIL: $*" >&2; exit 1; }

desktop-file-validate "$desktop" || fail "desktop-file-validate rejected $desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejected $metainfo"

entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Name)" = "누리셈" ] || fail "Name is '$(entry Name)'"
[ "$(entry Exec)" = "nurisem" ] || fail "Exec is '$(entry Exec)'"
[ "$(entry Icon)" = "nurisem" ] || fail "Icon is '$(entry Icon)'"
[ "$(entry Categories)" = "Office;Finance;" ] || fail "Categories is '$(entry Categories)'"
entry Comment | LC_ALL=C.UTF-8 grep -qP '[\x{AC00}-\x{D7A3}]' || fail "Comment is not Korean"

# The store finds the menu entry by its file name and the component by the metadata's name.
id=$(basename "$metainfo" .metainfo.xml)
grep -q "<id>$id</id>" "$metainfo" || fail "component id is not $id"
grep -q "<launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" "$metainfo" ||
    fail "launchable does not name $(basename "$desktop")"
# The newest release and the manual pages name the version being built.
grep -q "<release version=\"$version\"" "$metainfo" || fail "no release $version in $metainfo"
for page in "${manpages[@]}"; do
    grep -q "^\.TH .*\"nurisem $version\"" "$page" || fail "$page is not for version $version"
done
echo "ok: $desktop and $metainfo"
