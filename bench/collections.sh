#!/usr/bin/env bash
# Whole collections, side by side in one run, on a generated tree of 100,000 Internet Shortcuts
# in 1,000 folders (on tmpfs, as bench_component's runs there: the writes' syncs are nearly
# free, so what is measured is the program's own work):
#   folder -> bookmark file   against reading the same files (find -exec cat {} +) and a Python
#                             script with configparser and html.escape (collections.py)
#   bookmark file -> folder   against twk --batch writing the same files
#   peak memory of both       against the bookmark file's size
#   collections.sh BUILD [LINKS] [FOLDERS]    (TWK_BENCH_RUNS: runs of each, 5 unless set)
set -euo pipefail
build=${1:-build}
links=${2:-100000}
folders=${3:-1000}
runs=${TWK_BENCH_RUNS:-5}
bin=$(realpath "$build/bin")
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
trap 'rm -rf "$work"' EXIT
export TWK_REGISTRY_DIR="$work/registry"

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)," \
  "load $(cut -d' ' -f1-3 /proc/loadavg), $(df -T "$work" | awk 'NR==2 {print $2}')"

# The tree, written by twk --batch (the same files the program writes); the calls that write
# it again for the second comparison, into a folder of its own.
per=$((links / folders))
calls="$work/calls.tsv"
again="$work/again.tsv"
: >"$calls"
: >"$again"
for ((f = 0; f < folders; f++)); do
  mkdir -p "$work/tree/Folder $f" "$work/again/Folder $f"
  for ((l = 0; l < per; l++)); do
    printf 'Create_File\t%s/tree/Folder %d/Link %d.url\thttps://host%d.example/path/%d?q=%d&r=x\n' \
      "$work" "$f" "$l" "$f" "$l" "$l" >>"$calls"
    printf 'Create_File\t%s/again/Folder %d/Link %d.url\thttps://host%d.example/path/%d?q=%d&r=x\n' \
      "$work" "$f" "$l" "$f" "$l" "$l" >>"$again"
  done
done
"$bin/twk" --batch <"$calls"
echo "tree: $(find "$work/tree" -type f | wc -l) files, $(du -sh "$work/tree" | cut -f1)"

json="$work/hyperfine"
mkdir -p "$json"
hyperfine --warmup 1 --runs "$runs" --export-json "$json/to_html.json" \
  -n tarnwick "$bin/tarnwick --convert '$work/tree' '$work/out.html' >/dev/null" \
  -n cat "find '$work/tree' -type f -exec cat {} + >/dev/null" \
  -n python "python3 '$here/collections.py' '$work/tree' '$work/py.html'"
html_bytes=$(stat -c %s "$work/out.html")

# Every run writes into a folder that is not there yet, as every twk --batch run writes its
# own files anew (its folders made beforehand, which the program makes itself).
hyperfine --warmup 1 --runs "$runs" --export-json "$json/to_folder.json" \
  -n tarnwick --prepare "rm -rf '$work/back'" \
  "$bin/tarnwick --convert '$work/out.html' '$work/back' >/dev/null" \
  -n "twk --batch" --prepare "find '$work/again' -type f -delete" \
  "$bin/twk --batch < '$again'"

peak() { /usr/bin/env time -f %M "$@" 2>&1 >/dev/null | tail -1; }
rm -rf "$work/back"
peak_to_html=$(peak "$bin/tarnwick" --convert "$work/tree" "$work/out2.html")
peak_to_folder=$(peak "$bin/tarnwick" --convert "$work/out.html" "$work/back")

python3 - "$json" "$html_bytes" "$peak_to_html" "$peak_to_folder" <<'PY'
import json, sys
folder, size, to_html, to_folder = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
def means(name):
    return {r['command']: r['mean'] for r in json.load(open(f'{folder}/{name}.json'))['results']}
a = means('to_html')
b = means('to_folder')
limit = (2 * size + 64 * 1024 * 1024) / 1024
rows = [
    ('folder -> bookmark file / find -exec cat', a['tarnwick'] / a['cat'], '<= 1.5'),
    ('folder -> bookmark file / Python configparser', a['tarnwick'] / a['python'], '< 0.5'),
    ('bookmark file -> folder / twk --batch', b['tarnwick'] / b['twk --batch'], '<= 1.2'),
]
print(f"means: tarnwick {a['tarnwick']:.2f} s, cat {a['cat']:.2f} s, python {a['python']:.2f} s;"
      f" tarnwick {b['tarnwick']:.2f} s, twk --batch {b['twk --batch']:.2f} s")
for name, ratio, goal in rows:
    print(f'{name}: {ratio:.2f} (goal {goal})')
print(f'bookmark file {size / 1048576:.1f} MiB; peak memory folder -> file {to_html / 1024:.0f} MiB,'
      f' file -> folder {to_folder / 1024:.0f} MiB (goal < {limit / 1024:.0f} MiB)')
PY
