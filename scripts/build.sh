#!/usr/bin/env bash
# Installs what is missing, then configures and builds 누리셈 into build/ (or
# $NURISEM_BUILD_DIR). Running it again only rebuilds what changed.
# Arguments name the targets to build (default: everything, tests included).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${NURISEM_BUILD_DIR:-$root/build}

bash "$root/scripts/install-deps.sh"

generator=()
# Keep whatever generator an existing build folder was made with.
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null; then
    generator=(-G Ninja)
fi
cmake -S "$root" -B "$build" "${generator[@]}" \
    -DCMAKE_BUILD_TYPE="${NURISEM_BUILD_TYPE:-RelWithDebInfo}" -DBUILD_TESTING=ON
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
cmake --build "$build" -j "${NURISEM_JOBS:-$(nproc)}" "${targets[@]}"
