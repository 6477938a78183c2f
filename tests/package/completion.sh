#!/usr/bin/env bash
# The bash completion of twk and tarnwick as the package installs it, called as bash calls it on
# a TAB: twk completes its methods (from the twk found on PATH), then a FileName argument with
# file names and a KeyRoot with the registry roots; tarnwick completes its options, then link
# files and folders only, and after "--" names beginning with a dash.
#   completion.sh ROOT    the package's files under ROOT ("/" once installed, or an extraction)
set -euo pipefail
root=${1:?usage: completion.sh ROOT}
completions=$root/usr/share/bash-completion/completions
fail() { echo "FAIL: $*" >&2; exit 1; }

for script in twk tarnwick; do
  bash -n "$completions/$script" || fail "$script's completion does not parse"
done
echo "completion scripts: parse"
if [ ! -r /usr/share/bash-completion/bash_completion ]; then
  echo "SKIP: bash-completion is not installed; the completions were not run"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
w=$work/files
mkdir -p "$w/sub"
touch "$w/home.url" "$w/LIST.RAM" "$w/notes.txt" "$w/-odd.url"

# Prints, sorted, what completing the last word of the command line offers.
cat >"$work/complete.sh" <<'SCRIPT'
source /usr/share/bash-completion/bash_completion
source "$1/twk"
source "$1/tarnwick"
shift
COMP_WORDS=("$@")
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
COMP_LINE="$*"
COMP_POINT=${#COMP_LINE}
COMPREPLY=()
function=$(complete -p "$1" | sed 's/.*-F \([^ ]*\) .*/\1/')
"$function" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort
SCRIPT
offers() { PATH="$root/usr/bin:$PATH" bash "$work/complete.sh" "$completions" "$@" 2>/dev/null; }
expect() {
  local want=$1
  shift
  local got
  got=$(offers "$@" | paste -sd' ')
  [ "$got" = "$want" ] || fail "completing '$*' offered '$got', not '$want'"
}

expect "Create_File Create_RAList" twk Cre
expect "--batch --help" twk --
expect "$w/-odd.url $w/LIST.RAM $w/home.url $w/notes.txt $w/sub" twk Create_File "$w/"
expect "" twk Create_File "$w/home.url" "http"
expect "HKEY_CLASSES_ROOT HKEY_CURRENT_USER" twk getkeyvalue HKEY_C
expect "" twk GetKeyValue HKCU "$w/"
expect "" twk --batch ""
expect "--help --help-all" tarnwick --h
expect "--open-link" tarnwick --o
expect "--kind" tarnwick --convert a b --k
expect "desktop" tarnwick --convert a b --kind d
expect "$w/-odd.url $w/LIST.RAM $w/home.url $w/sub" tarnwick --open-link "$w/"
expect "$w/-odd.url $w/LIST.RAM $w/home.url $w/sub" tarnwick "$w/"
expect "$w/-odd.url" tarnwick -- "$w/-"
expect "$w/notes.txt" tarnwick -stylesheet "$w/n"
# Every method twk --help lists is offered.
methods=$("$root/usr/bin/twk" --help | sed -n 's/^  \([A-Za-z_][A-Za-z0-9_]*\).*/\1/p' | LC_ALL=C sort)
[ "$(offers twk "" | grep -v '^--')" = "$methods" ] || fail "twk's methods were not all offered"
echo "completion: twk methods, file names and roots; tarnwick options and link files"
