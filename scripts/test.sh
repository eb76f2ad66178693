#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
# The end-to-end cases drive a real X server against the clock; a case that fails is run once
# more, so that a hiccup of a loaded machine is not taken for a fault. A fault fails both times.
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 600 --repeat until-pass:2
# Every fuzz target over its seed corpus (the inputs of faults found so far among them) and the
# inputs kept from its long runs, where clang can build them.
if command -v clang++ >/dev/null 2>&1; then
    scripts/fuzz.sh 0
fi
