#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# and runs each for a bounded time, one after the other, starting from its seed corpus.
#
#   fuzz/run.sh                    # every target, FUZZ_SECONDS (default 60) each
#   FUZZ_SECONDS=10 fuzz/run.sh real6 start
#
# New inputs go to build-fuzz/corpus/<target>, crashes to build-fuzz/artifacts/<target>/.
# Prints executions, executions per second and coverage per target and the totals; exits 1 if a
# target found a crash or a broken property (the input is named in its log).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-60}
targets=("$@")
((${#targets[@]})) || targets=(text_to_real real_to_text real6 start formula)

# Longest input per target: long enough for the exponent limits of TextToReal (5120 digits
# after the point), short enough to keep a whole drawing run quick; a formula up to twice the
# longest one taken.
declare -A max_len=([text_to_real]=8192 [real_to_text]=16 [real6]=16 [start]=1024 [formula]=2048)

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S fuzz -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        >/dev/null
fi
cmake --build "$build" -j 2 --target "${targets[@]/%/_fuzz}" >/dev/null

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

status=0
total_runs=0
printf '%-14s %12s %10s %8s  %s\n' target executions execs/s cov result
for t in "${targets[@]}"; do
    corpus=$build/corpus/$t
    artifacts=$build/artifacts/$t
    log=$build/$t.log
    mkdir -p "$corpus" "$artifacts"
    result=clean
    if ! "$build/${t}_fuzz" -max_total_time="$seconds" -max_len="${max_len[$t]}" \
        -print_final_stats=1 -artifact_prefix="$artifacts/" -timeout=20 \
        "$corpus" "$root/fuzz/corpus/$t" >"$log" 2>&1; then
        result="FOUND: $(ls -t "$artifacts" | head -n 1) (see $log)"
        status=1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
    total_runs=$((total_runs + ${runs:-0}))
    printf '%-14s %12s %10s %8s  %s\n' "$t" "${runs:-?}" "${rate:-?}" "${cov:-?}" "$result"
done
printf '%-14s %12s\n' total "$total_runs"
exit "$status"
