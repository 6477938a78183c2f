#!/usr/bin/env bash
# The programs load their libraries from their own folder and the system's, never from the
# folder they are started in: each is run from a folder holding broken files named like the
# libraries it needs (a loader that looked there would stop at them, or run them).
#   working_folder.sh BIN_DIR
set -euo pipefail
bin=$(cd "${1:?usage: working_folder.sh BIN_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for lib in libc.so.6 libstdc++.so.6 libQt6Core.so.6 libQt6Gui.so.6 libQt6Widgets.so.6 \
           libtwkplatform.so libtwkforms.so libTWK_DLL.so; do
  echo "not a library" >"$work/$lib"
done
export TWK_REGISTRY_DIR="$work/registry" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

"$bin/tarnwick" --version >/dev/null || fail "tarnwick --version from the folder"
"$bin/regsvr" --help >/dev/null || fail "regsvr --help from the folder"
"$bin/twk" Create_File "$work/home.url" "http://www.example.com/" ||
  fail "twk Create_File from the folder"
[ "$(od -An -c "$work/home.url" | tr -s ' ')" = "$(printf '[InternetShortcut]\r\nURL=http://www.example.com/\r\n' | od -An -c | tr -s ' ')" ] ||
  fail "twk wrote other bytes: $(od -c "$work/home.url")"
echo "ok: no library taken from the working folder"
