#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing 누리셈 need.
# Quick when everything is already there: apt is only touched for missing packages.
set -euo pipefail

packages=(
    # build
    build-essential cmake ninja-build pkg-config
    # Qt: widgets, SQL drivers (SQLite, PostgreSQL, ODBC for SQL Server, MySQL/MariaDB)
    qt6-base-dev qt6-qpa-plugins
    # charts (the budget-execution picture); their CMake package needs the OpenGL one
    qt6-charts-dev libqt6opengl6-dev
    libqt6sql6-sqlite libqt6sql6-psql libqt6sql6-odbc libqt6sql6-mysql
    # SQL Server through ODBC (FreeTDS)
    unixodbc tdsodbc
    # database servers the tests start privately
    postgresql mariadb-server mariadb-client
    # workbooks, password hashes, benchmarks
    libxlsxwriter-dev libzip-dev libfreexl-dev libsodium-dev libbenchmark-dev
    # certificates for the test server's TLS
    openssl
    # backups: SQLite's online backup and PostgreSQL's COPY through their own libraries
    libsqlite3-dev libpq-dev
    # the command-line client the ledger benchmark compares with
    sqlite3
    # Korean fonts, Qt's own dialogs in Korean, a display for the demo without a desktop,
    # report checks
    fonts-nanum qt6-translations-l10n xvfb xauth poppler-utils imagemagick
    # checks of the menu entry and the AppStream metadata of the installed program
    desktop-file-utils appstream
    # Debian's package checker, run on the built package
    lintian
    # the fuzz targets (scripts/fuzz.sh): clang with libFuzzer and the sanitizer runtimes
    clang libclang-rt-dev
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "install-deps: all ${#packages[@]} packages are installed."
    exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install packages" >&2; exit 1; }
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends "${missing[@]}"
