#!/usr/bin/env bash
# Builds the Debian package and runs Debian's package checker on it: any error or warning
# fails. Informational tags are printed but pass.
# Usage: check-lintian.sh BUILD_DIR VERSION MAINTAINER
set -euo pipefail
build=$1
version=$2
maintainer=$3

for tool in cpack lintian dpkg-deb; do
    command -v "$tool" >/dev/null || { echo "skip: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log" >&2; fail "cpack -G DEB"; }
debs=("$work"/out/nurisem_"$version"_*.deb)
[ -f "${debs[0]}" ] || fail "no nurisem_${version}_*.deb in $(ls "$work/out")"
deb=${debs[0]}

# The maintainer is the one the build was configured with.
[ "$(dpkg-deb -f "$deb" Maintainer)" = "$maintainer" ] ||
    fail "Maintainer is $(dpkg-deb -f "$deb" Maintainer), not $maintainer"

# The changelog names this version; the copyright file is machine-readable.
dpkg-deb -x "$deb" "$work/root"
doc=$work/root/usr/share/doc/nurisem
zcat "$doc/changelog.gz" | head -n 1 | grep -q "^nurisem ($version) " ||
    fail "changelog.gz does not start with version $version"
head -n 1 "$doc/copyright" | grep -q '^Format: .*copyright-format/1.0/' ||
    fail "copyright is not in the machine-readable format"

# Errors and warnings fail; root is told it should not run lintian, which is no finding.
status=0
lintian --fail-on error,warning --info --display-info --pedantic "$deb" >"$work/lintian.log" 2>&1 ||
    status=$?
cat "$work/lintian.log"
[ $status -eq 0 ] || fail "lintian reports errors or warnings ($status)"
if grep -E '^[EW]: ' "$work/lintian.log"; then
    fail "lintian reports errors or warnings"
fi
echo "ok: lintian accepts $(basename "$deb")"
