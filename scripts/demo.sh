#!/usr/bin/env bash
# Builds 누리셈, makes a fresh demo database with its settings file, shows how to sign
# in and starts the program on it.
#
#   bash scripts/demo.sh [--home DIR] [--xvfb] [--no-start]
#
#   --home DIR   demo folder (default: ./demo, or $NURISEM_DEMO_HOME); the program reads
#                its settings from there through NURISEM_HOME
#   --xvfb       start the program on a virtual display (xvfb-run) when there is none
#   --no-start   prepare everything, do not start the program
# Every run replaces the demo database; the folder's ini file is kept.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${NURISEM_BUILD_DIR:-$root/build}
home=${NURISEM_DEMO_HOME:-$PWD/demo}
xvfb=0
start=1

while [ $# -gt 0 ]; do
    case "$1" in
    --home)
        [ $# -ge 2 ] || { echo "demo: --home needs a folder" >&2; exit 2; }
        home=$2
        shift 2
        ;;
    --home=*) home=${1#--home=}; shift ;;
    --xvfb) xvfb=1; shift ;;
    --no-start) start=0; shift ;;
    -h | --help) sed -n '2,12s/^# \{0,1\}//p' "${BASH_SOURCE[0]}"; exit 0 ;;
    *) echo "demo: unknown argument: $1 (see --help)" >&2; exit 2 ;;
    esac
done

bash "$root/scripts/build.sh" nurisem nurisem-admin nurisem-payroll-demo

admin=$build/tools/admin/nurisem-admin
mkdir -p "$home"
home=$(cd "$home" && pwd)
db=$home/nurisem-demo.db

made=$("$admin" demo "$db" --force)
connection=$(sed -n 's/^연결 문자열: //p' <<<"$made")
admin_id=$(sed -n 's/^관리자 *ID: \([^ ]*\).*/\1/p' <<<"$made")
NURISEM_HOME=$home "$admin" write-settings "$connection" >/dev/null
# Sign-in shows the organisation of this user; only a first run writes it, so the
# ids the program remembers in the ini file survive a refresh.
ini=$home/nurisem.ini
[ -f "$ini" ] || printf '[company]\nuser=%s\n' "$admin_id" >"$ini"

cat <<EOF

================ 누리셈 demo ================
$(grep -v '^연결 문자열: ' <<<"$made")
설정 폴더 (NURISEM_HOME): $home
=============================================

EOF

[ $start -eq 1 ] || exit 0

# ---- payroll: a private MariaDB with a small payroll company for "6.1 법정제수당 가감",
# stopped when the program exits. Without MariaDB the demo runs on and that screen says
# the payroll database cannot be reached.
payroll_servers=$home/payroll-server
stop_payroll() {
    NURISEM_SERVERS_DIR=$payroll_servers bash "$root/scripts/test-servers.sh" stop >/dev/null 2>&1 || true
}
if ! command -v mariadbd >/dev/null || ! command -v mariadb-install-db >/dev/null; then
    echo "MariaDB가 없어 급여 데모 DB 없이 시작합니다; 6.1 화면은 급여 DB에 연결할 수 없다고 알립니다."
elif NURISEM_SERVERS_DIR=$payroll_servers bash "$root/scripts/test-servers.sh" start-mariadb \
    >"$home/payroll-server.log" 2>&1; then
    trap stop_payroll EXIT
    (
        . "$payroll_servers/env"
        NURISEM_HOME=$home "$build/src/payroll/demo/nurisem-payroll-demo" \
            --host "$NURISEM_MARIADB_HOST" --port "$NURISEM_MARIADB_PORT" \
            --user "$NURISEM_MARIADB_USER" --password "$NURISEM_MARIADB_PASSWORD" \
            --database zorpay --accounting "$db"
    ) || echo "급여 데모 자료를 만들지 못했습니다."
else
    echo "급여 데모 DB(MariaDB)를 시작하지 못했습니다 ($home/payroll-server.log); 6.1 화면은 연결할 수 없다고 알립니다."
fi
# ---- end payroll

program=$build/nurisem
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    if [ $xvfb -eq 1 ]; then
        echo "No display: starting 누리셈 on a virtual display (xvfb-run)."
        env NURISEM_HOME="$home" xvfb-run -a -s "-screen 0 1440x900x24" "$program"
        exit 0
    fi
    cat <<EOF
No display found (\$DISPLAY and \$WAYLAND_DISPLAY are empty), so 누리셈 was not started.
The demo database and settings are ready. To start it anyway:
  - on a desktop session, run this script again from there, or
  - on a virtual display:  bash scripts/demo.sh --xvfb
    (or: NURISEM_HOME="$home" xvfb-run -a "$program")
EOF
    exit 0
fi

echo "Starting 누리셈 (NURISEM_HOME=$home)"
env NURISEM_HOME="$home" "$program"
