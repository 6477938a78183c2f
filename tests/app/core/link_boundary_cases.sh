#!/usr/bin/env bash
# The core's link boundary, checked three ways with the build's own checker:
#   the core as built                          passes
#   the core with a unit that uses a widget    fails, naming a QWidget symbol in Qt Widgets
#   the core linked with Qt Widgets besides    fails, naming the Qt Widgets library
#
#   link_boundary_cases.sh CHECKER --reference PROGRAM --program PROGRAM --widened PROGRAM
#                          --archive ARCHIVE --crossing "OBJECT[;OBJECT...]" [--name LIBRARY]...
set -uo pipefail

checker=${1:?usage: link_boundary_cases.sh CHECKER ...}
shift
reference='' program='' widened='' archive='' crossing=''
names=()
while [ $# -gt 0 ]; do
  case "$1" in
    --reference) reference=$2 ;;
    --program) program=$2 ;;
    --widened) widened=$2 ;;
    --archive) archive=$2 ;;
    --crossing) crossing=$2 ;;
    --name) names+=(--name "$2") ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
  shift 2
done
IFS=';' read -r -a crossing_objects <<<"$crossing"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# check EXPECTED_STATUS PATTERN PROGRAM OBJECT...: the checker's status, and a line of its report
# that matches PATTERN.
check() {
  local expected=$1 pattern=$2 linked=$3
  shift 3
  local report status
  report=$(bash "$checker" --reference "$reference" --program "$linked" "${names[@]}" "$@")
  status=$?
  echo "$report"
  [ "$status" -eq "$expected" ] || { fail "status $status, expected $expected"; return; }
  grep -Eq "$pattern" <<<"$report" || fail "no line of the report matches $pattern"
}

echo "--- the core as built"
check 0 '^ok: ' "$program" "$archive"

echo "--- the core with a unit that uses a widget"
check 1 '^symbol QWidget::.* in libQt6Widgets\.so' "$program" "$archive" "${crossing_objects[@]}"

echo "--- the core linked with Qt Widgets besides"
check 1 '^library .*/libQt6Widgets\.so' "$widened" "$archive"

[ $failures -eq 0 ] || exit 1
echo "ok: the boundary holds for the core and catches both crossings"
