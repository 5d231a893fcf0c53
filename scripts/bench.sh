#!/usr/bin/env bash
# Builds the benchmarks in release mode into build-bench/ and runs them.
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
cmake --build "$build" -j "${NURISEM_JOBS:-$(nproc)}" --target bench_ledgers
(cd "$build" && "$build/bench/bench_ledgers")
