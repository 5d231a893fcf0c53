#!/usr/bin/env bash
# Private PostgreSQL and MariaDB servers for the database tests.
#
#   test-servers.sh start   initialise both in a fresh folder, start them on free
#                           loopback ports, wait until they answer, write the env file
#   test-servers.sh start-mariadb   the same for MariaDB alone (the demo's payroll database)
#   test-servers.sh env     print the variables the tests read (eval-able)
#   test-servers.sh stop    stop both and remove the folder
#
# PostgreSQL takes TLS as well as plain connections on its port, with a certificate for
# "localhost" signed by a test authority made here; $NURISEM_PG_TLS names the folder holding
# that authority's root.crt, another authority's other-root.crt, and client.crt/client.key
# for the role nurisem_cert, which signs in over TLS by its certificate alone.
#
# The folder is $NURISEM_SERVERS_DIR (default: a per-user folder under /tmp); its file
# "env" is what scripts/test.sh sources. Nothing here touches the system's own
# database services or their ports.
set -euo pipefail

scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
dir=${NURISEM_SERVERS_DIR:-${TMPDIR:-/tmp}/nurisem-test-servers-$(id -u)}
envfile=$dir/env

log() { echo "test-servers: $*"; }
die() { echo "test-servers: $*" >&2; exit 1; }

as_root=0
[ "$(id -u)" -eq 0 ] && as_root=1

# The PostgreSQL tools refuse to run as root: run them as the postgres account then.
as_pg() {
    if [ $as_root -eq 1 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

port_is_free() {
    ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

free_port() {
    local p
    for _ in $(seq 1 200); do
        p=$((20000 + RANDOM % 40000))
        if port_is_free "$p"; then
            echo "$p"
            return 0
        fi
    done
    die "no free port found"
}

pg_bin() {
    local bin
    bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
    [ -n "$bin" ] && [ -x "$bin/initdb" ] || die "no PostgreSQL server under /usr/lib/postgresql (run scripts/install-deps.sh)"
    echo "$bin"
}

# A test authority, a server certificate it signed for "localhost" only (so that 127.0.0.1
# does not match it), a client certificate for nurisem_cert, and an unrelated authority.
make_certificates() {
    local srv=$1 cli=$2 ext
    mkdir -p "$srv" "$cli"
    ext=$(mktemp)
    ossl() { openssl "$@" >>"$cli/openssl.log" 2>&1 || { cat "$cli/openssl.log" >&2; die "openssl $1 failed"; }; }
    key() { ossl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:prime256v1 -out "$1"; }
    key "$cli/root.key"
    ossl req -x509 -new -key "$cli/root.key" -days 7 -subj "/CN=nurisem test authority" -out "$cli/root.crt"
    key "$cli/other-root.key"
    ossl req -x509 -new -key "$cli/other-root.key" -days 7 -subj "/CN=nurisem other authority" -out "$cli/other-root.crt"
    # signed KEY CN EXTENSIONS OUT
    signed() {
        printf '%b' "$3" >"$ext"
        ossl req -new -key "$1" -subj "/CN=$2" -out "$4.csr"
        ossl x509 -req -in "$4.csr" -CA "$cli/root.crt" -CAkey "$cli/root.key" -CAcreateserial \
            -days 7 -extfile "$ext" -out "$4"
        rm -f "$4.csr"
    }
    key "$srv/server.key"
    signed "$srv/server.key" localhost \
        'basicConstraints=CA:FALSE\nsubjectAltName=DNS:localhost\nextendedKeyUsage=serverAuth\n' \
        "$srv/server.crt"
    cp "$cli/root.crt" "$srv/root.crt"
    key "$cli/client.key"
    signed "$cli/client.key" nurisem_cert \
        'basicConstraints=CA:FALSE\nextendedKeyUsage=clientAuth\n' "$cli/client.crt"
    rm -f "$ext" "$cli/root.key" "$cli/other-root.key" "$cli"/*.srl "$cli/openssl.log"
    chmod 600 "$srv/server.key" "$cli/client.key"
}

start_postgres() {
    local bin data sock port
    bin=$(pg_bin)
    data=$dir/pg/data
    sock=$dir/pg/socket
    mkdir -p "$data" "$sock"
    chmod 700 "$data"
    make_certificates "$dir/pg/tls" "$dir/tls"
    if [ $as_root -eq 1 ]; then
        getent passwd postgres >/dev/null || die "there is no postgres account (is the postgresql package installed?)"
        chown -R postgres: "$dir/pg"
    fi
    as_pg "$bin/initdb" -D "$data" -U postgres --auth-local=peer --auth-host=trust \
        --encoding=UTF8 --no-locale >"$dir/pg/initdb.log" 2>&1 ||
        { cat "$dir/pg/initdb.log" >&2; die "initdb failed"; }
    # Trust only the loopback address; the socket stays in our own folder. The certificate
    # role gets in only by showing its certificate.
    cat >"$data/pg_hba.conf" <<EOF
local   all all          peer
hostssl all nurisem_cert 127.0.0.1/32 cert
host    all nurisem_cert 127.0.0.1/32 reject
host    all all          127.0.0.1/32 trust
EOF
    # In the configuration file, not on the command line, so that a test may turn TLS off
    # for a while (ALTER SYSTEM and a reload) to meet a server without it.
    cat >>"$data/postgresql.conf" <<EOF
ssl = on
ssl_cert_file = '$dir/pg/tls/server.crt'
ssl_key_file = '$dir/pg/tls/server.key'
ssl_ca_file = '$dir/pg/tls/root.crt'
EOF
    [ $as_root -eq 1 ] && chown postgres: "$data/pg_hba.conf"

    for _ in 1 2 3; do
        port=$(free_port)
        if as_pg setsid "$bin/pg_ctl" -D "$data" -l "$dir/pg/server.log" -w -t 60 \
            -o "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories=$sock -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
            start >/dev/null; then
            break
        fi
        port=
    done
    [ -n "$port" ] || { tail -n 20 "$dir/pg/server.log" >&2; die "PostgreSQL did not start"; }

    for _ in $(seq 1 60); do
        "$bin/pg_isready" -q -h 127.0.0.1 -p "$port" -U postgres && break
        sleep 1
    done
    "$bin/pg_isready" -q -h 127.0.0.1 -p "$port" -U postgres ||
        { tail -n 20 "$dir/pg/server.log" >&2; die "PostgreSQL does not answer on port $port"; }
    echo "$port" >"$dir/pg/port"
    "$bin/psql" -q -h 127.0.0.1 -p "$port" -U postgres -d postgres -v ON_ERROR_STOP=1 \
        -c 'CREATE ROLE nurisem_cert LOGIN SUPERUSER' >/dev/null ||
        die "could not create the certificate role"
    pg_port=$port
    log "PostgreSQL $(basename "$(dirname "$bin")") on 127.0.0.1:$port"
}

stop_postgres() {
    local bin data=$dir/pg/data
    [ -f "$data/postmaster.pid" ] || return 0
    bin=$(pg_bin)
    as_pg "$bin/pg_ctl" -D "$data" -m fast -w -t 60 stop >/dev/null 2>&1 ||
        log "PostgreSQL did not stop cleanly"
}

maria() {
    mariadb --no-defaults --socket="$dir/maria/mysqld.sock" -uroot "$@"
}

start_mariadb() {
    local data=$dir/maria/data port pid user=()
    mkdir -p "$data"
    # root may log in through the socket without a password: nobody else reaches it.
    chmod 700 "$dir/maria"
    [ $as_root -eq 1 ] && user=(--user=root)
    mariadb-install-db --no-defaults --datadir="$data" "${user[@]}" \
        --auth-root-authentication-method=normal --skip-test-db \
        >"$dir/maria/install.log" 2>&1 ||
        { cat "$dir/maria/install.log" >&2; die "mariadb-install-db failed"; }

    for _ in 1 2 3; do
        port=$(free_port)
        setsid mariadbd --no-defaults --datadir="$data" "${user[@]}" \
            --bind-address=127.0.0.1 --skip-networking=0 --port="$port" \
            --socket="$dir/maria/mysqld.sock" --pid-file="$dir/maria/mariadbd.pid" \
            --log-error="$dir/maria/server.log" --skip-name-resolve --skip-log-bin \
            --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci \
            --innodb-buffer-pool-size=64M --innodb-flush-log-at-trx-commit=0 \
            </dev/null >/dev/null 2>&1 &
        pid=$!
        for _ in $(seq 1 60); do
            kill -0 "$pid" 2>/dev/null || break
            maria -e 'select 1' >/dev/null 2>&1 && break
            sleep 1
        done
        if kill -0 "$pid" 2>/dev/null && maria -e 'select 1' >/dev/null 2>&1; then
            break
        fi
        kill "$pid" 2>/dev/null || true
        port=
    done
    [ -n "$port" ] || { tail -n 20 "$dir/maria/server.log" >&2; die "MariaDB did not start"; }
    echo "$pid" >"$dir/maria/pid"

    maria <<'SQL'
DELETE FROM mysql.global_priv WHERE User = '';
FLUSH PRIVILEGES;
CREATE USER 'nurisem'@'127.0.0.1' IDENTIFIED BY 'nurisem';
CREATE USER 'nurisem'@'%' IDENTIFIED BY 'nurisem';
GRANT ALL PRIVILEGES ON *.* TO 'nurisem'@'127.0.0.1' WITH GRANT OPTION;
GRANT ALL PRIVILEGES ON *.* TO 'nurisem'@'%' WITH GRANT OPTION;
FLUSH PRIVILEGES;
SQL
    # What the tests do: log in over TCP and create a database of their own.
    mariadb --no-defaults -h 127.0.0.1 -P "$port" -unurisem -pnurisem \
        -e 'CREATE DATABASE nurisem_probe; DROP DATABASE nurisem_probe;' ||
        die "MariaDB does not let the test user in"
    maria_port=$port
    log "MariaDB $(mariadbd --version | awk '{print $3}') on 127.0.0.1:$port"
}

stop_mariadb() {
    local pid
    [ -f "$dir/maria/pid" ] || return 0
    pid=$(cat "$dir/maria/pid")
    kill -0 "$pid" 2>/dev/null || return 0
    mariadb-admin --no-defaults --socket="$dir/maria/mysqld.sock" -uroot shutdown \
        >/dev/null 2>&1 || kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 60); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 1
    done
    log "MariaDB did not stop in time; killing it"
    kill -9 "$pid" 2>/dev/null || true
}

stop_all() {
    [ -d "$dir" ] || return 0
    stop_postgres
    stop_mariadb
    rm -rf "$dir"
    log "stopped; removed $dir"
}

case "${1:-}" in
start)
    bash "$scripts/install-deps.sh" >/dev/null
    # Servers left from an earlier start in the same folder are replaced.
    if [ -e "$dir/pg" ] || [ -e "$dir/maria" ]; then
        stop_all
    fi
    mkdir -p "$dir"
    chmod 755 "$dir" # the postgres account must reach its folder
    # A half-started pair is not left behind.
    trap 'stop_all' EXIT
    start_postgres
    start_mariadb
    trap - EXIT
    cat >"$envfile" <<EOF
export NURISEM_PG_HOST=127.0.0.1
export NURISEM_PG_PORT=$pg_port
export NURISEM_PG_USER=postgres
export NURISEM_PG_TLS=$dir/tls
export NURISEM_MARIADB_HOST=127.0.0.1
export NURISEM_MARIADB_PORT=$maria_port
export NURISEM_MARIADB_USER=nurisem
export NURISEM_MARIADB_PASSWORD=nurisem
EOF
    log "env written to $envfile"
    ;;
start-mariadb)
    # MariaDB alone: the demo's payroll database.
    bash "$scripts/install-deps.sh" >/dev/null
    if [ -e "$dir/pg" ] || [ -e "$dir/maria" ]; then
        stop_all
    fi
    mkdir -p "$dir"
    trap 'stop_all' EXIT
    start_mariadb
    trap - EXIT
    cat >"$envfile" <<EOF
export NURISEM_MARIADB_HOST=127.0.0.1
export NURISEM_MARIADB_PORT=$maria_port
export NURISEM_MARIADB_USER=nurisem
export NURISEM_MARIADB_PASSWORD=nurisem
EOF
    log "env written to $envfile"
    ;;
env)
    [ -f "$envfile" ] || die "not started (no $envfile)"
    cat "$envfile"
    ;;
stop)
    stop_all
    ;;
*)
    echo "usage: $0 start|start-mariadb|stop|env" >&2
    echo "  folder: \$NURISEM_SERVERS_DIR (now $dir)" >&2
    exit 2
    ;;
esac
