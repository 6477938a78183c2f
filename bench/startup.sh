#!/usr/bin/env bash
# Whole-process start-up of tarnwick against a minimal Qt Widgets program: time from exec to the
# first window mapped (tarnwick's splash), the resident memory then and whether the component
# library is loaded, alternated run by run under one private X server (see startup.py).
set -euo pipefail
if [ -z "${TWK_BENCH_XVFB:-}" ]; then
  TWK_BENCH_XVFB=1 exec xvfb-run -a -s '-screen 0 1024x768x24 -noreset' "$0" "$@"
fi
build=${1:-build}
runs=${RUNS:-20}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" TWK_REGISTRY_DIR="$work/registry" QT_QPA_PLATFORM=xcb
/usr/bin/python3 "$here/startup.py" "$runs" "$(cd "$build/bin" && pwd)/tarnwick" \
  "$(cd "$build/bench" && pwd)/minimal_window"
