#!/usr/bin/env bash
# nurisem-admin backup and migrate of a million generated resolution lines against the
# databases' own tools on the same database: sqlite3 .backup, pg_dump (to a file) and
# pg_dump | psql (into an empty database). Medians of three runs, in seconds.
#   backup_time.sh NURISEM_ADMIN WORKDIR
# PostgreSQL rows when NURISEM_PG_HOST/PORT/USER name a server (scripts/test-servers.sh env).
set -euo pipefail

admin=$1
work=$2
mkdir -p "$work"
src="$work/backup-bench-1000000.db"
S="Provider=SQLite;Data Source=$src"
if [ ! -f "$src" ]; then
    "$admin" init-db "$S" >/dev/null
    "$admin" generate "$S" --org 000001 --lines 1000000 >/dev/null
fi

# Seconds of one run of the command.
seconds() {
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", b - a }' 
}

# median PREPARE COMMAND...: PREPARE runs before each timed run, untimed.
median() {
    local prepare=$1
    shift
    local times=()
    for _ in 1 2 3; do
        $prepare
        times+=("$(seconds "$@")")
    done
    printf '%s\n' "${times[@]}" | sort -n | sed -n 2p
}

# The labels through the environment: awk -v would take the table's \| for an escape.
row() { W=$1 T=$3 awk -v a="$2" -v b="$4" 'BEGIN { printf "| %s | %.2f | %s | %.2f | %.2f |\n", ENVIRON["W"], a, ENVIRON["T"], b, a / b }'; }

clean_files() { rm -f "$work"/bench.nbk "$work"/bench-copy.db "$work"/bench-dump.sql; }

echo "rows: $(sqlite3 "$src" 'select (select count(*) from t_acc_dtl) || " lines, " || (select count(*) from t_acc_mst) || " documents"'), file $(du -m "$src" | cut -f1) MB"
echo "| what | nurisem-admin s | tool | tool s | ratio |"
echo "|---|---|---|---|---|"
a=$(median clean_files "$admin" backup "$S" --out "$work/bench.nbk")
b=$(median clean_files sqlite3 "$src" ".backup '$work/bench-copy.db'")
row "backup, SQLite" "$a" "sqlite3 .backup" "$b"

if [ -n "${NURISEM_PG_HOST:-}" ]; then
    pg=(-h "$NURISEM_PG_HOST" -p "$NURISEM_PG_PORT" -U "$NURISEM_PG_USER")
    P="Provider=PostgreSQL;Data Source=$NURISEM_PG_HOST;Port=$NURISEM_PG_PORT;User ID=$NURISEM_PG_USER"
    fresh() { dropdb "${pg[@]}" --if-exists "$1"; createdb "${pg[@]}" "$1"; }
    fresh_a() { fresh nurisem_bench_backup_a; }
    fresh_b() { fresh nurisem_bench_backup_b; }
    a=$(median fresh_a "$admin" migrate "$S" "$P;Initial Catalog=nurisem_bench_backup_a")
    dump_into_b() { pg_dump "${pg[@]}" nurisem_bench_backup_a | psql -q "${pg[@]}" -d nurisem_bench_backup_b; }
    pipe=$(median fresh_b dump_into_b)
    row "migrate SQLite → PostgreSQL" "$a" "pg_dump \\| psql (PostgreSQL → PostgreSQL)" "$pipe"
    a=$(median clean_files "$admin" backup "$P;Initial Catalog=nurisem_bench_backup_a" --out "$work/bench.nbk")
    dump_to_file() { pg_dump "${pg[@]}" nurisem_bench_backup_a > "$work/bench-dump.sql"; }
    b=$(median clean_files dump_to_file)
    row "backup, PostgreSQL" "$a" "pg_dump > file" "$b"
    rm_sqlite() { rm -f "$work/bench-back.db"; }
    a=$(median rm_sqlite "$admin" migrate "$P;Initial Catalog=nurisem_bench_backup_a" "Provider=SQLite;Data Source=$work/bench-back.db")
    row "migrate PostgreSQL → SQLite" "$a" "pg_dump \\| psql (PostgreSQL → PostgreSQL)" "$pipe"
    dropdb "${pg[@]}" --if-exists nurisem_bench_backup_a
    dropdb "${pg[@]}" --if-exists nurisem_bench_backup_b
    rm -f "$work/bench-back.db"
fi
clean_files
