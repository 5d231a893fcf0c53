#!/usr/bin/env bash
# Installs the build into a throw-away DESTDIR and checks that every file lands where a
# desktop looks for it, then runs the installed executables from there.
# Usage: check-install.sh BUILD_DIR PREFIX VERSION
set -euo pipefail
build=$1
prefix=$2
version=$3

root=$(mktemp -d)
trap 'chmod -R u+w "$root"; rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR=$root cmake --install "$build" >/dev/null || fail "cmake --install failed"
top=$root$prefix

expected=(
    bin/nurisem
    bin/nurisem-admin
    share/applications/nurisem.desktop
    share/metainfo/kr.nurisem.Nurisem.metainfo.xml
    share/icons/hicolor/scalable/apps/nurisem.svg
    share/icons/hicolor/48x48/apps/nurisem.png
    share/icons/hicolor/128x128/apps/nurisem.png
    share/icons/hicolor/256x256/apps/nurisem.png
    share/man/man1/nurisem.1
    share/man/man1/nurisem-admin.1
    share/nurisem/resolution.xml
)
for f in "${expected[@]}"; do
    [ -f "$top/$f" ] || fail "$f is not installed"
done
for exe in bin/nurisem bin/nurisem-admin; do
    [ -x "$top/$exe" ] || fail "$exe is not executable"
done

# Each icon size is really that size (a wrong file renamed would pass the path check).
for size in 48 128 256; do
    png=$top/share/icons/hicolor/${size}x${size}/apps/nurisem.png
    dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
    [ "$dims" = "${size}x${size}" ] || fail "${size}x${size} icon is $dims"
done

# Nothing outside the prefix: a package must not write into /etc or the build folder.
outside=$(cd "$root" && find . -type f ! -path ".$prefix/*")
[ -z "$outside" ] || fail "installed outside $prefix: $outside"

# The installed executables run without the build folder and without a display.
export QT_QPA_PLATFORM=no-such-platform
unset DISPLAY WAYLAND_DISPLAY
"$top/bin/nurisem-admin" --help | grep -q "사용법: nurisem-admin" || fail "nurisem-admin --help"
"$top/bin/nurisem-admin" --version | grep -qx "nurisem-admin $version" ||
    fail "nurisem-admin --version"
"$top/bin/nurisem" --version | grep -qx "nurisem $version" || fail "nurisem --version"

# The installed administration tool builds a working database and a settings file.
export NURISEM_HOME=$root/home
"$top/bin/nurisem-admin" demo "$root/demo.db" >/dev/null || fail "nurisem-admin demo"
[ -s "$root/demo.db" ] || fail "demo database is empty"
"$top/bin/nurisem-admin" write-settings "Provider=SQLite;Data Source=$root/demo.db" >/dev/null ||
    fail "nurisem-admin write-settings"
[ -s "$NURISEM_HOME/vellum.net" ] || fail "settings file not written to NURISEM_HOME"
# A PDF is painted by the module the installed program loads from the library directory
# (on the offscreen platform: painting needs one, a display it does not).
QT_QPA_PLATFORM=offscreen "$top/bin/nurisem-admin" report "Provider=SQLite;Data Source=$root/demo.db" --org 000001 \
    --busi 10 budget-list --year 2026 --out "$root/budget.pdf" >/dev/null ||
    fail "nurisem-admin report to PDF"
[ -s "$root/budget.pdf" ] || fail "PDF report is empty"

# Whoever runs it, root too: an installed program keeps its settings in the user's folder.
admin_home=$root/admin
mkdir -p "$admin_home"
env -u NURISEM_HOME HOME="$admin_home" XDG_CONFIG_HOME="$admin_home/.config" \
    "$top/bin/nurisem-admin" write-settings "Provider=SQLite;Data Source=$root/demo.db" \
    >/dev/null || fail "write-settings by the one running the test"
[ -s "$admin_home/.config/nurisem/vellum.net" ] || fail "settings not in ~/.config/nurisem"
[ ! -e "$top/bin/vellum.net" ] || fail "settings written beside the installed executable"

# For its users an installed program's folder is not writable: its settings file goes to
# ~/.config/nurisem/, not beside the executable. Root writes anywhere, so root checks this
# as the unprivileged user nobody.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    command -v runuser >/dev/null && id nobody >/dev/null 2>&1 && as_user=(runuser -u nobody --)
fi
if [ "$(id -u)" -ne 0 ] || [ ${#as_user[@]} -gt 0 ]; then
    chmod 755 "$root"
    chmod a-w "$top/bin"
    user_home=$root/user
    mkdir -p "$user_home"
    [ ${#as_user[@]} -eq 0 ] || chown nobody "$user_home"
    "${as_user[@]}" env -u NURISEM_HOME HOME="$user_home" XDG_CONFIG_HOME="$user_home/.config" \
        "$top/bin/nurisem-admin" write-settings "Provider=SQLite;Data Source=$root/demo.db" \
        >/dev/null || fail "write-settings as a user"
    [ -s "$user_home/.config/nurisem/vellum.net" ] || fail "settings not in ~/.config/nurisem"
    [ ! -e "$top/bin/vellum.net" ] || fail "settings written beside the installed executable"
else
    echo "note: not checked where a user's settings go (root without runuser)"
fi

# The manual pages are well-formed enough for man to render.
if command -v man >/dev/null; then
    for page in nurisem nurisem-admin; do
        out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$top/share/man/man1/$page.1" 2>&1) ||
            fail "man $page"
        grep -q "SYNOPSIS" <<<"$out" || fail "man $page has no synopsis"
    done
fi
echo "ok: installed layout under $prefix"
