#!/usr/bin/env bash
# Builds 누리셈 with its tests, starts private PostgreSQL and MariaDB servers, runs every
# test with ctest on an offscreen display, and stops the servers again whatever happens.
# Extra arguments go to ctest (for example -R admin, or -L sqlite).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${NURISEM_BUILD_DIR:-$root/build}

bash "$root/scripts/build.sh"

# A folder of this run's own, so that two runs on one machine never share servers.
NURISEM_SERVERS_DIR=$(mktemp -d "${TMPDIR:-/tmp}/nurisem-servers.XXXXXX")
export NURISEM_SERVERS_DIR
trap 'bash "$root/scripts/test-servers.sh" stop' EXIT
bash "$root/scripts/test-servers.sh" start
# shellcheck source=/dev/null
source "$NURISEM_SERVERS_DIR/env"

export QT_QPA_PLATFORM=offscreen
cd "$build"
status=0
# Serial on purpose: the per-backend runs of one executable share its folder and ini file.
ctest --output-on-failure --no-tests=error "$@" </dev/null || status=$?
# The fuzz targets' seeds and kept findings, each run once under the sanitizers.
[ $# -gt 0 ] || bash "$root/scripts/fuzz.sh" replay || status=$?
exit $status
