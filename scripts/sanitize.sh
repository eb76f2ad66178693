#!/usr/bin/env bash
# Builds Lexarion once more in build-asan/ as a Debug build (its assertions on) with
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs every test that needs no X server:
# the window-free ones and the windows on the offscreen platform. The end-to-end, X11 and
# package cases run in the main build only. The dictionary files are taken from the main build
# (build/Lexarion/Dicts), which scripts/build.sh makes first. Without benchmarks and fuzz
# targets and with line tables only for debug information, the build from scratch takes about
# 15 to 20 minutes on two cores and the tests about 5.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/Lexarion/Dicts/All.wsl ]; then
    echo "sanitize.sh: build/ has no dictionary files yet; run scripts/build.sh first" >&2
    exit 2
fi
launcher=()
command -v ccache >/dev/null 2>&1 &&
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
# -O1 keeps the checked tests quick; frame pointers keep the sanitizers' stacks whole; line
# tables (-g1) are all the reports need to name a file and line, and build and link quicker.
flags="-O1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug "${launcher[@]}" \
    -DCMAKE_CXX_FLAGS_DEBUG="-g1 $flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DLEXARION_BUILD_BENCHMARKS=OFF -DLEXARION_PREBUILT_DICTS="$PWD/build/Lexarion/Dicts"
start=$SECONDS
cmake --build build-asan --parallel "$(nproc)"
echo "sanitize.sh: the build took $((SECONDS - start)) s"
# Qt and fontconfig keep caches for the life of the process; what they hold at exit is no leak
# of the program's (tests/sanitizer/lsan.supp).
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# AddressSanitizer's dlopen runs from its own library, so the test programs' run path no longer
# leads it to the modules loaded at first use (speech, the list formats): name their folder.
export LD_LIBRARY_PATH=$PWD/build-asan/Lexarion/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
start=$SECONDS
status=0
ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)" --timeout 900 \
    --label-exclude 'e2e|x11|package' || status=1
echo "sanitize.sh: the tests took $((SECONDS - start)) s"
exit "$status"
