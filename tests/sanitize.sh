#!/usr/bin/env bash
# The whole program and test suite under AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer (the "asan" preset of CMakePresets.json, in build-asan): configure,
# build, run every suite. Any finding fails its suite; the leak suppressions are
# tests/sanitize/lsan.supp.
#
#   tests/sanitize.sh [CTEST ARGS...]      e.g. tests/sanitize.sh -E '^e2e_'
set -euo pipefail
cd "$(dirname "$0")/.."

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake --preset asan "${launcher[@]}" >/dev/null
cmake --build --preset asan -j "$(nproc)"
ctest --preset asan -j "$(nproc)" "$@"
