#!/usr/bin/env bash
# Builds the fuzz targets in build-fuzz/ (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs them on their seed corpora.
#
#   scripts/fuzz.sh                    every target for 5 seconds
#   scripts/fuzz.sh 0                  every target over its seed corpus and its kept inputs
#                                      only, no new inputs: the repeatable check the tests run
#   scripts/fuzz.sh 1800               every target for 30 minutes or 10 million executions,
#                                      whichever comes first (FUZZ_RUNS sets the count)
#   scripts/fuzz.sh 1800 lookup skin   the named targets only
#   scripts/fuzz.sh merge [targets]    folds what the runs found into fuzz/coverage/<target>/,
#                                      keeping only the inputs that reach code the seeds do not
#
# The targets write their inputs into a scratch folder below TMPDIR, which is put on /dev/shm
# when there is one: the program's saves flush every file to disk, which on a disk-backed /tmp
# makes the file-writing targets four to six times slower without exercising anything more.
# New inputs a run finds go to build-fuzz/corpus/<target>/, never into fuzz/corpus/; a crash,
# leak or timeout stops the script and leaves its input in build-fuzz/findings/<target>/.
# fuzz/coverage/<target>/ keeps the smallest set of inputs of the long runs that reaches all they
# reached beyond the seeds, so the quick corpus check goes down the same paths.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-5}
shift || true
merge=false
[ "$seconds" = merge ] && merge=true seconds=0
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(codec privateprofile number wordlist reminders lookup skin tip hotkey csv)

if [ ! -f build-fuzz/build.ninja ]; then
    sanitizers="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
    launcher=()
    command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
        -DCMAKE_CXX_FLAGS="$sanitizers -fno-omit-frame-pointer" \
        -DLEXARION_BUILD_TESTS=OFF -DLEXARION_BUILD_BENCHMARKS=OFF -DLEXARION_BUILD_FUZZERS=ON
fi
cmake --build build-fuzz --parallel "${FUZZ_JOBS:-2}" \
    --target $(printf '%s_fuzz ' "${targets[@]}")

if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi
# Allocation stacks are kept two frames deep. Debian's Qt is built without frame pointers, so
# the sanitizer's fast unwinder reads stray values past the second frame of an allocation made
# inside Qt: nearly every allocation then counts as a stack never seen before, and the store of
# stacks grows by about 2 KB an input (3 GB in a quarter of an hour of the word-list target)
# while the program's own heap stays flat. A finding replayed without these options shows the
# full stacks of allocations made in the program's own code.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:malloc_context_size=2}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
for target in "${targets[@]}"; do
    work=build-fuzz/corpus/$target findings=build-fuzz/findings/$target
    coverage=fuzz/coverage/$target
    mkdir -p "$work" "$findings"
    if $merge; then
        # The seeds go first, so an input is kept only for what they do not already reach.
        merged=build-fuzz/merge/$target
        rm -rf "$merged" && mkdir -p "$merged" "$coverage"
        cp "fuzz/corpus/$target"/* "$merged"/
        build-fuzz/fuzz/${target}_fuzz -merge=1 "$merged" "$coverage" "$work" \
            -timeout=10 -rss_limit_mb=2048 -max_len=65536 </dev/null >"$findings/merge.txt" 2>&1 || {
            tail -n 40 "$findings/merge.txt"
            echo "$target: the merge failed; see $findings/merge.txt"
            exit 1
        }
        for seed in "fuzz/corpus/$target"/*; do rm -f "$merged/$(basename "$seed")"; done
        rm -rf "$coverage" && mv "$merged" "$coverage"
        echo "== $target: $(ls "$coverage" | wc -l) inputs in $coverage"
        continue
    fi
    dict=()
    [ -f "fuzz/dict/$target.dict" ] && dict=(-dict="fuzz/dict/$target.dict")
    echo "== $target: $seconds s"
    status=0
    if [ "$seconds" -eq 0 ]; then
        inputs=("fuzz/corpus/$target")
        limit=(-runs=0)
    else
        inputs=("$work" "fuzz/corpus/$target")
        limit=(-max_total_time="$seconds" -runs="${FUZZ_RUNS:-10000000}")
    fi
    [ -d "$coverage" ] && inputs+=("$coverage")
    build-fuzz/fuzz/${target}_fuzz "${inputs[@]}" "${dict[@]}" "${limit[@]}" \
        -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -artifact_prefix="$findings/" -print_final_stats=1 </dev/null >"$findings/log.txt" 2>&1 || status=$?
    # The last status line gives the coverage, however the run ended.
    grep -E '^#[0-9]+[[:space:]]' "$findings/log.txt" | tail -n 1 || true
    grep -E '^Done [0-9]+ runs|^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)|ERROR|SUMMARY|fuzz check failed' \
        "$findings/log.txt" || true
    if [ "$status" -ne 0 ]; then
        tail -n 40 "$findings/log.txt"
        echo "$target: fault found; its input is in $findings/"
        exit 1
    fi
done
