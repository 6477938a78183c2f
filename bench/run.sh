#!/usr/bin/env bash
# Runs the benchmarks: in-process (Google Benchmark) and whole-process timings (hyperfine).
set -euo pipefail
build=${1:-build}
bin="$build/bin"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TWK_REGISTRY_DIR="$work/registry"

"$build/bench/bench_component" --benchmark_min_time=0.5
TWK_BENCH_DIR=/dev/shm "$build/bench/bench_component" --benchmark_min_time=0.5 --benchmark_filter=Create
"$build/bench/bench_reading" --benchmark_min_time=0.3
"$build/bench/bench_batch" --benchmark_min_time=2 --benchmark_repetitions=3 --benchmark_report_aggregates_only=true

# Ten thousand link files through one twk process.
for i in $(seq 1 10000); do
  printf 'Create_File\t%s/out/%d.url\thttp://host/%d\n' "$work" "$i" "$i"
done > "$work/calls.tsv"
mkdir -p "$work/out"
hyperfine --warmup 1 --runs 5 "$bin/twk --batch < $work/calls.tsv" "$bin/twk Main"

if [ -x "$bin/tarnwick" ] && [ -x "$build/bench/minimal_window" ]; then
  bash bench/startup.sh "$build"
fi

# Whole collections: 100,000 shortcuts in 1,000 folders into a bookmark file and back.
bash bench/collections.sh "$build"
