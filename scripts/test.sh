#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
status=0
# Every case that needs no X server of its own runs once: a failure there is a fault.
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 600 \
    --label-exclude 'e2e|x11|package' || status=1
# The cases that drive a real X server against the clock (the end-to-end cases and the hot keys
# on X) and the package's: a case that fails is run once more, so that a hiccup of a loaded
# machine is not taken for a fault. A fault fails both times. Every retried case is named.
retried=""
if ! ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 1800 \
    --label-regex 'e2e|x11|package'; then
    retried=$(cut -d: -f2 build/Testing/Temporary/LastTestsFailed.log)
    ctest --test-dir build --output-on-failure --timeout 1800 --rerun-failed || status=1
fi
# Every fuzz target over its seed corpus (the inputs of faults found so far among them) and the
# inputs kept from its long runs, where clang can build them.
if command -v clang++ >/dev/null 2>&1; then
    scripts/fuzz.sh 0 || status=1
fi
if [ -n "$retried" ]; then
    echo "Run twice (failed the first time):"
    printf '  %s\n' $retried
fi
exit "$status"
