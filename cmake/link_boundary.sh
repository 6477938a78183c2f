#!/usr/bin/env bash
# Whether a static library keeps to the libraries it is allowed, by what it links:
#
#   link_boundary.sh --reference PROGRAM --program PROGRAM [--name LIBRARY]... ARCHIVE|OBJECT...
#
#   --reference  a program linked with the allowed libraries alone
#   --program    a program linked with the library under check and everything its link
#                interface brings, every one of them kept (no --as-needed)
#   --name       a library to name as the home of a symbol that crosses (Qt Gui, Qt Widgets...)
#
# Two checks:
#   symbols    every symbol the objects use and do not define themselves is defined by the
#              reference program or a library it loads
#   libraries  the program loads no library the reference program does not
# A crossing is reported line by line on standard output, "symbol NAME in LIBRARY" or
# "library PATH"; the exit status is then 1. Status 2: the check itself could not run.
set -euo pipefail

usage() {
  echo "usage: link_boundary.sh --reference PROGRAM --program PROGRAM [--name LIBRARY]..." \
       "ARCHIVE|OBJECT..." >&2
  exit 2
}

reference='' program=''
named=()
while [ $# -gt 0 ]; do
  case "$1" in
    --reference) reference=${2:?}; shift 2 ;;
    --program) program=${2:?}; shift 2 ;;
    --name) named+=("${2:?}"); shift 2 ;;
    --) shift; break ;;
    -*) usage ;;
    *) break ;;
  esac
done
[ -n "$reference" ] && [ -n "$program" ] && [ $# -gt 0 ] || usage
for file in "$reference" "$program" "$@"; do
  [ -f "$file" ] || { echo "link_boundary.sh: no file $file" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The libraries a program loads, by their real paths, one a line.
loaded() {
  local listing
  listing=$(ldd "$1") || { echo "link_boundary.sh: ldd $1 failed" >&2; exit 2; }
  awk '$2 == "=>" && $3 == "not" { print $1; next }
       $2 == "=>" { print $3; next }
       $1 ~ /^\// { print $1 }' <<<"$listing" |
    while read -r library; do
      if [ -e "$library" ]; then realpath "$library"; else echo "$library"; fi
    done | sort -u
}

# Names of symbols, without the version a shared library's table adds ("memcpy@@GLIBC_2.14").
names() { awk 'NF >= 2 { sub(/@.*/, "", $1); print $1 }' | sort -u; }

loaded "$reference" >"$work/allowed-libraries"
loaded "$program" >"$work/libraries"

# What the reference resolves: its own definitions (the start files' among them) and those of
# every library it loads.
{
  nm -P --defined-only "$reference" 2>/dev/null || true
  while read -r library; do
    [ -e "$library" ] && nm -D -P --defined-only "$library" 2>/dev/null || true
  done <"$work/allowed-libraries"
} | names >"$work/allowed-symbols"

nm -P --defined-only "$@" | names >"$work/own"
nm -P --undefined-only "$@" | awk 'NF >= 2 && $2 == "U"' | names >"$work/used"

comm -23 "$work/used" "$work/own" | comm -23 - "$work/allowed-symbols" >"$work/crossing-symbols"
comm -23 "$work/libraries" "$work/allowed-libraries" >"$work/crossing-libraries"

# Where a crossing symbol lives, among the libraries named.
for library in "${named[@]}"; do
  nm -D -P --defined-only "$library" | names | sed "s|\$|\t$(basename "$library")|"
done | sort -t$'\t' -k1,1 -u >"$work/homes"

crossed=0
while read -r symbol; do
  home=$(awk -F'\t' -v s="$symbol" '$1 == s { print $2; exit }' "$work/homes")
  echo "symbol $(c++filt "$symbol") in ${home:-no allowed library}"
  crossed=1
done <"$work/crossing-symbols"
while read -r library; do
  echo "library $library"
  crossed=1
done <"$work/crossing-libraries"

if [ $crossed -eq 1 ]; then
  echo "These reach past the libraries allowed: those $(basename "$reference") loads." >&2
  exit 1
fi
echo "ok: $(wc -l <"$work/used") symbols used, each defined by the objects or an allowed library;" \
     "no library loaded beyond the allowed"
