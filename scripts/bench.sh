#!/usr/bin/env bash
# Builds the benchmarks in release mode into build-bench/ and runs them: the workbook
# export, each screen's statement against sqlite3/psql, every report of the command line
# (.csv against sqlite3/psql writing the same rows, .xlsx against a bare libxlsxwriter
# loop), the grid's memory, generating a million lines, the start-up time, the 추경예산서,
# backup and migrate against the databases' own tools.
#   --with-libreoffice   also install LibreOffice Calc, so the export is compared with
#                        its CSV conversion (skipped when it is missing)
# Other arguments go to the benchmark (e.g. --benchmark_filter=Read).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${NURISEM_BENCH_DIR:-$root/build-bench}

args=()
for a in "$@"; do
    if [ "$a" = "--with-libreoffice" ]; then
        if ! dpkg-query -W -f='${Status}' libreoffice-calc-nogui 2>/dev/null | grep -q "ok installed"; then
            sudo_cmd=()
            [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
            "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends libreoffice-calc-nogui
        fi
    else
        args+=("$a")
    fi
done

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DNURISEM_BENCH=ON -DBUILD_TESTING=OFF
cmake --build "$build" -j "${NURISEM_JOBS:-$(nproc)}" --target bench_export
QT_QPA_PLATFORM=offscreen "$build/bench/bench_export" "${args[@]}"

# The ledgers against sqlite3 (and psql when NURISEM_PG_* name a server, e.g. after
# eval "$(bash scripts/test-servers.sh env)"); the generated database is kept in $build.
# The generated database is made again whenever the generator changed.
stamp=$(sha1sum "$root/src/data/demo/LedgerGenerator.cpp" | cut -c1-8)
db="$build/ledgers-$stamp.db"
if [ -n "${NURISEM_PG_HOST:-}" ] && [ "$(cat "$build/pg-stamp" 2>/dev/null)" != "$stamp" ]; then
    dropdb --if-exists -h "$NURISEM_PG_HOST" -p "$NURISEM_PG_PORT" -U "$NURISEM_PG_USER" \
        nurisem_bench_1000000 && echo "$stamp" > "$build/pg-stamp"
fi
cmake --build "$build" -j "${NURISEM_JOBS:-$(nproc)}" --target bench_ledgers bench_report \
    grid_memory reader_memory nurisem nurisem-admin
(cd "$build" && "$build/bench/bench_ledgers" --sqlite "$db")

echo; echo "== the 추경예산서 on a million generated budget lines against sqlite3/psql"
cmake --build "$build" -j "${NURISEM_JOBS:-$(nproc)}" --target bench_budgetversion
(cd "$build" && "$build/bench/bench_budgetversion" --sqlite "$build/versions-$stamp.db")

echo; echo "== nurisem-admin report: .csv against sqlite3 -csv / psql --csv, .xlsx against bare libxlsxwriter"
# NURISEM_ADMIN_BEFORE names an earlier nurisem-admin to time beside this one, run by run.
"$build/bench/bench_report" --sqlite "$db" ${NURISEM_ADMIN_BEFORE:+--before "$NURISEM_ADMIN_BEFORE"}

echo; echo "== the grid at about 100,000 rows"
QT_QPA_PLATFORM=offscreen "$build/bench/grid_memory" --sqlite "$db"

echo; echo "== reading workbooks as the allowance import does, and an oversized template"
"$build/bench/reader_memory"

echo; echo "== nurisem-admin generate, a million lines into a new SQLite file"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$build/tools/admin/nurisem-admin" init-db "Provider=SQLite;Data Source=$tmp/gen.db" >/dev/null
"$build/tools/admin/nurisem-admin" generate "Provider=SQLite;Data Source=$tmp/gen.db" --org 000001 \
    --lines 1000000
rm -f "$tmp"/gen.db*

echo; echo "== start-up of nurisem on the demo database"
"$build/tools/admin/nurisem-admin" demo "$tmp/demo.db" >/dev/null
NURISEM_HOME="$tmp" "$build/tools/admin/nurisem-admin" write-settings \
    "Provider=SQLite;Data Source=$tmp/demo.db" --dir "$tmp" >/dev/null
NURISEM_HOME="$tmp" xvfb-run -a -s "-screen 0 1440x900x24" \
    python3 "$root/bench/startup_time.py" "$build/nurisem"

echo; echo "== nurisem-admin backup and migrate, a million lines, against sqlite3 .backup and pg_dump | psql"
bash "$root/bench/backup_time.sh" "$build/tools/admin/nurisem-admin" "$build"
