#!/usr/bin/env bash
# Line coverage of the program's own code (platform/, dll/, app/) from the test suite: the
# "coverage" preset of CMakePresets.json (gcc --coverage, unoptimised, in build-coverage), every
# suite, then gcovr's table on stdout and a map to browse in build-coverage/coverage/index.html.
# The map shows which lines no test reaches, to read; nothing checks its figures. The status is
# ctest's, so a suite that fails here is not lost behind the table.
#
#   tests/coverage.sh [CTEST ARGS...]      e.g. tests/coverage.sh -E '^e2e_'
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-coverage

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake --preset coverage "${launcher[@]}" >/dev/null
cmake --build --preset coverage -j "$(nproc)"

# Counts left by an earlier run would be added to this one's.
find "$build" -name '*.gcda' -delete
# Some suites run the programs again as nobody, and each program adds its counts to the files
# beside its objects when it exits. Where nobody could not write there the counts of those runs
# would be lost, and the program would say so on stderr, which those suites read: so the object
# folders, and the count files created during the run (umask 0), are writable by everyone.
find "$build" -name '*.gcno' -printf '%h\n' | sort -u | xargs -r chmod a+rwx
status=0
(umask 000 && ctest --preset coverage -j "$(nproc)" "$@") || status=$?

mkdir -p "$build/coverage"
# CMakeFiles holds the compiler check CMake built with these flags: not the program's, no data.
gcovr --root . --object-directory "$build" --exclude-directories "$build/CMakeFiles/" \
  -j "$(nproc)" --filter 'platform/' --filter 'dll/' --filter 'app/' \
  --txt --html-details "$build/coverage/index.html"
echo "coverage: line by line in $build/coverage/index.html"
exit "$status"
