#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS against a fresh copy of its
# seed corpus (tests/fuzz/corpus/<target without fuzz_>). Fails when any target finds a crash,
# a leak, a timeout or runs out of memory; what it found is kept in BUILD_DIR/fuzz-artifacts.
#
#   tests/fuzz/run_all.sh [BUILD_DIR [SECONDS [TARGET...]]]     (defaults: build-fuzz 60, all)
#
# The targets run side by side, one a core. CI runs it for 30 s per target; a longer run by
# hand is the same with more seconds.
set -euo pipefail
SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)
BUILD_DIR=${1:-build-fuzz}
SECONDS_EACH=${2:-60}
shift $(($# < 2 ? $# : 2))
TARGETS=("$@")
[ ${#TARGETS[@]} -eq 0 ] && TARGETS=(fuzz_invoke fuzz_linkfile fuzz_linkformats fuzz_tips fuzz_hive fuzz_bookmarkfile
  fuzz_chromium)
case "$BUILD_DIR" in /*) ;; *) BUILD_DIR=$PWD/$BUILD_DIR ;; esac

# The "fuzz" preset of CMakePresets.json builds with clang++-14; TWK_FUZZ_CXX names another
# clang, and a plain clang++ serves where clang++-14 is not installed.
compiler=()
if [ -n "${TWK_FUZZ_CXX:-}" ]; then
  compiler=(-DCMAKE_CXX_COMPILER="$TWK_FUZZ_CXX")
elif ! command -v clang++-14 >/dev/null; then
  if ! command -v clang++ >/dev/null; then
    echo "run_all.sh: clang++ not found (apt-get install clang-14 libclang-rt-14-dev)" >&2
    exit 2
  fi
  compiler=(-DCMAKE_CXX_COMPILER=clang++)
fi
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

(cd "$SOURCE_DIR" && cmake --preset fuzz -B "$BUILD_DIR" "${compiler[@]}" "${launcher[@]}" >/dev/null)
cmake --build "$BUILD_DIR" --target "${TARGETS[@]}" -j "$(nproc)"

export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$SOURCE_DIR/tests/sanitize/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ARTIFACTS=$BUILD_DIR/fuzz-artifacts
mkdir -p "$ARTIFACTS"
rm -f "$ARTIFACTS"/*.status
# fuzz TARGET: one target's run against a fresh copy of its seeds; its outcome in its .status.
fuzz() {
  local target=$1
  local seeds=$SOURCE_DIR/tests/fuzz/corpus/${target#fuzz_}
  local work=$BUILD_DIR/fuzz-corpus/$target
  rm -rf "$work"
  mkdir -p "$work"
  cp -a "$seeds"/. "$work"/
  echo "== $target: ${SECONDS_EACH}s from $(ls "$seeds" | wc -l) seeds"
  local rc=0
  "$BUILD_DIR/bin/$target" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
    -malloc_limit_mb=1024 -print_final_stats=1 -artifact_prefix="$ARTIFACTS/$target-" \
    "$work" >"$ARTIFACTS/$target.log" 2>&1 || rc=$?
  echo "$rc" >"$ARTIFACTS/$target.status"
}

# As many targets at once as there are cores: each runs on one, for its full time.
running=0
for target in "${TARGETS[@]}"; do
  if [ "$running" -ge "$(nproc)" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  fuzz "$target" &
  running=$((running + 1))
done
wait

failed=()
summary=()
for target in "${TARGETS[@]}"; do
  log=$ARTIFACTS/$target.log
  rc=$(cat "$ARTIFACTS/$target.status")
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  corpus=$(ls "$BUILD_DIR/fuzz-corpus/$target" | wc -l)
  line="$target: exit $rc, ${execs:-?} executions in ${SECONDS_EACH}s, corpus $corpus files"
  summary+=("$line")
  if [ "$rc" -ne 0 ]; then
    failed+=("$target")
    echo "$line: FAILED (log $log)"
    grep -E "ERROR|SUMMARY|invariant|runtime error|Test unit written" "$log" | head -20 || true
  fi
done

echo "== fuzzing summary"
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzzing found faults in: ${failed[*]}" >&2
  exit 1
fi
