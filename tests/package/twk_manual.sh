#!/usr/bin/env bash
# twk(1) describes exactly the methods `twk --help` lists: each with its arguments and its
# description, none missing, none extra, on the page as built or as installed (compressed).
#   twk_manual.sh TWK PAGE.1[.gz]
set -euo pipefail
twk=${1:?usage: twk_manual.sh TWK PAGE.1[.gz]}
page=${2:?usage: twk_manual.sh TWK PAGE.1[.gz]}
fail() { echo "FAIL: $*" >&2; exit 1; }

# "NAME ARGS|DESCRIPTION" for each method of --help: its line two spaces in, then the
# description six spaces in.
from_help=$("$twk" --help | awk '
  /^  [A-Za-z_]/ { sub(/^  /, ""); sub(/ +$/, ""); method = $0; next }
  method != "" && /^      / { sub(/^ +/, ""); print method "|" $0; method = "" }')
[ -n "$from_help" ] || fail "twk --help listed no methods"

# The same from the page's METHODS section: a .TP, a tag line, a description line.
from_page=$(zcat -f "$page" | awk '
  /^\.SH / { inside = ($0 == ".SH METHODS"); next }
  !inside { next }
  /^\.TP$/ { state = 1; next }
  state == 1 { gsub(/\\f[BIRP]/, ""); method = $0; state = 2; next }
  state == 2 { gsub(/\\&/, ""); gsub(/\\e/, "\\"); print method "|" $0; state = 0 }')

while IFS= read -r entry; do
  grep -qxF -- "$entry" <<<"$from_page" ||
    fail "twk(1) lacks the method as --help gives it: $entry"
done <<<"$from_help"
while IFS= read -r entry; do
  grep -qxF -- "$entry" <<<"$from_help" || fail "twk(1) has a method --help does not: $entry"
done <<<"$from_page"
echo "ok: twk(1) lists the $(wc -l <<<"$from_help") methods of twk --help"
