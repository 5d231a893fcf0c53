#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a throw-away root and checks its control data
# and that the files land under /usr where the desktop looks for them.
# Usage: check-deb.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2

for tool in cpack dpkg-deb dpkg-shlibdeps; do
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

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = nurisem ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version)"
depends=$(field Depends)
for p in libqt6widgets6 libqt6charts6 libqt6sql6-sqlite libqt6sql6-psql libqt6printsupport6 qt6-qpa-plugins \
         qt6-translations-l10n libxlsxwriter4 libzip4 libfreexl1 libsodium23 fonts-nanum; do
    grep -Eq "(^|, )$p( |,|$)" <<<"$depends" || fail "Depends lacks $p: $depends"
done
recommends=$(field Recommends)
for p in libqt6sql6-odbc tdsodbc libqt6sql6-mysql; do
    grep -q "$p" <<<"$recommends" || fail "Recommends lacks $p: $recommends"
done

dpkg-deb -x "$deb" "$work/root"
for f in usr/bin/nurisem usr/bin/nurisem-admin usr/share/applications/nurisem.desktop \
         usr/share/metainfo/kr.nurisem.Nurisem.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/nurisem.svg \
         usr/share/icons/hicolor/48x48/apps/nurisem.png \
         usr/share/icons/hicolor/256x256/apps/nurisem.png \
         usr/share/man/man1/nurisem.1.gz usr/share/man/man1/nurisem-admin.1.gz \
         usr/share/doc/nurisem/copyright usr/share/doc/nurisem/changelog.gz \
         usr/share/nurisem/resolution.xml; do
    [ -f "$work/root/$f" ] || fail "$f is not in the package"
done
outside=$(cd "$work/root" && find . -type f ! -path "./usr/*")
[ -z "$outside" ] || fail "package writes outside /usr: $outside"
QT_QPA_PLATFORM=no-such-platform "$work/root/usr/bin/nurisem-admin" --version |
    grep -qx "nurisem-admin $version" || fail "packaged nurisem-admin --version"
echo "ok: $(basename "$deb")"
