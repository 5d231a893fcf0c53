#!/usr/bin/env bash
# The fuzz targets of fuzz/ (libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer,
# built with clang in a folder of their own, $NURISEM_FUZZ_BUILD_DIR or build-fuzz/).
#
#   scripts/fuzz.sh build               configure and build every target
#   scripts/fuzz.sh replay              run every seed and every kept crash once (CI)
#   scripts/fuzz.sh run TARGET SECONDS  fuzz one target; findings land in fuzz/regressions/
#
# Targets: settings, connection, xlsx, xls. A finding is kept in fuzz/regressions/TARGET/
# once fixed, so that the replay runs it for ever after.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${NURISEM_FUZZ_BUILD_DIR:-$root/build-fuzz}
targets=(settings connection xlsx xls)

configure_and_build() {
    bash "$root/scripts/install-deps.sh"
    if [ ! -f "$build/CMakeCache.txt" ]; then
        launcher=()
        command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache
                                                  -DCMAKE_C_COMPILER_LAUNCHER=ccache)
        CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
            -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DNURISEM_FUZZ=ON "${launcher[@]}"
    fi
    local names=()
    for t in "${targets[@]}"; do names+=("fuzz_$t"); done
    cmake --build "$build" -j "${NURISEM_JOBS:-$(nproc)}" --target "${names[@]}"
}

# The sanitizers stop at the first fault; leaks are faults too.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

case "${1:-}" in
build)
    configure_and_build
    ;;
replay)
    configure_and_build
    status=0
    for t in "${targets[@]}"; do
        files=()
        for dir in "$root/fuzz/corpus/$t" "$root/fuzz/regressions/$t"; do
            [ -d "$dir" ] || continue
            while IFS= read -r -d '' f; do files+=("$f"); done \
                < <(find "$dir" -type f ! -name '.*' -print0 | sort -z)
        done
        [ ${#files[@]} -gt 0 ] || continue
        if "$build/fuzz/fuzz_$t" -timeout=10 -rss_limit_mb=2048 "${files[@]}" \
            >"$build/replay-$t.log" 2>&1; then
            echo "fuzz replay $t: ${#files[@]} files passed"
        else
            echo "fuzz replay $t: FAILED (see $build/replay-$t.log)" >&2
            tail -n 30 "$build/replay-$t.log" >&2
            status=1
        fi
    done
    exit $status
    ;;
run)
    t=${2:?target}
    seconds=${3:?seconds}
    [ -x "$build/fuzz/fuzz_$t" ] || configure_and_build
    work="$build/corpus-$t"
    mkdir -p "$work" "$root/fuzz/regressions/$t"
    # One worker on a low priority: the machine is shared.
    nice -n 19 "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$root/fuzz/regressions/$t/" \
        "$work" "$root/fuzz/corpus/$t"
    ;;
*)
    sed -n '2,10p' "$0" >&2
    exit 2
    ;;
esac
