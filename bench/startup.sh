#!/usr/bin/env bash
# Whole-process start-up of tarnwick: time from exec to the main window being mapped, and the
# resident memory then, over several runs under a private X server.
set -euo pipefail
if [ -z "${TWK_BENCH_XVFB:-}" ]; then
  TWK_BENCH_XVFB=1 exec xvfb-run -a -s '-screen 0 1024x768x24' "$0" "$@"
fi
build=${1:-build}
runs=${RUNS:-10}
app="$(cd "$build/bin" && pwd)/tarnwick"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" TWK_REGISTRY_DIR="$work/registry"

for _ in $(seq 1 "$runs"); do
  start=$(date +%s%N)
  "$app" &
  pid=$!
  until xdotool search --onlyvisible --name '^Tarnwick$' >/dev/null 2>&1; do sleep 0.005; done
  end=$(date +%s%N)
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "$(((end - start) / 1000000)) $rss"
done | awk '{ t += $1; r += $2; if (min == "" || $1 < min) min = $1 }
            END { printf "tarnwick start to window: mean %d ms, best %d ms, RSS %d KiB (%d runs)\n",
                         t / NR, min, r / NR, NR }'
