#!/usr/bin/env bash
# Builds the Debian package and checks it as a user would meet it: its contents, its metadata,
# an install with apt-get, the three commands from PATH, and a removal that leaves nothing.
#   tests/package/check_package.sh BUILD_DIR
# Installing needs root (or sudo); without either the install half is skipped with a message.
set -euo pipefail
build=${1:?usage: check_package.sh BUILD_DIR}
cd "$build"
rm -f tarnwick_*.deb
cpack -G DEB >/dev/null
deb=$(ls tarnwick_*.deb)
echo "package: $deb"

fail() { echo "FAIL: $*" >&2; exit 1; }

contents=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|')
for path in /usr/bin/tarnwick /usr/bin/twk /usr/bin/regsvr \
            /usr/lib/tarnwick/tarnwick /usr/lib/tarnwick/twk /usr/lib/tarnwick/regsvr \
            /usr/lib/tarnwick/libTWK_DLL.so /usr/lib/tarnwick/libtwkplatform.so \
            /usr/lib/tarnwick/tod.dat \
            /usr/share/applications/org.example.Tarnwick.desktop \
            /usr/share/metainfo/org.example.Tarnwick.metainfo.xml \
            /usr/share/icons/hicolor/scalable/apps/org.example.Tarnwick.svg \
            /usr/share/icons/hicolor/48x48/apps/org.example.Tarnwick.png; do
  grep -qx "$path" <<<"$contents" || fail "$path is not in the package"
done
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libxcb1 libc6; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
echo "contents and dependencies: ok"

extract=$(mktemp -d)
trap 'rm -rf "$extract"' EXIT
dpkg-deb -x "$deb" "$extract"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$extract/usr/share/applications/org.example.Tarnwick.desktop"
  echo "desktop entry: valid"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$extract/usr/share/metainfo/org.example.Tarnwick.metainfo.xml" >/dev/null
  echo "metainfo: valid"
fi

if [ "$(id -u)" -ne 0 ] && ! sudo -n true 2>/dev/null; then
  echo "SKIP: installing the package needs root"
  exit 0
fi
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
if dpkg-query -W -f='${Status}' tarnwick 2>/dev/null | grep -q "install ok installed"; then
  echo "SKIP: a tarnwick package is installed already; not touching it"
  exit 0
fi
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$deb" >/dev/null
trap 'as_root apt-get remove -y -qq tarnwick >/dev/null 2>&1 || true; rm -rf "$extract"' EXIT
version=$(cd / && tarnwick --version)
grep -q "4.0.0" <<<"$version" || fail "tarnwick --version said: $version"
work=$(mktemp -d)
(cd "$work" && twk Create_File "$work/home.url" "http://www.example.com/") ||
  fail "twk from PATH failed"
[ "$(od -An -c "$work/home.url" | tr -d ' \n')" = '[InternetShortcut]\r\nURL=http://www.example.com/\r\n' ] ||
  fail "twk wrote: $(od -c "$work/home.url")"
status=0
regsvr >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "regsvr without arguments exited $status, not 2 (usage)"
rm -rf "$work"
echo "installed: tarnwick, twk and regsvr run from PATH"

as_root env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq tarnwick >/dev/null
for path in /usr/bin/tarnwick /usr/bin/twk /usr/bin/regsvr /usr/lib/tarnwick; do
  [ ! -e "$path" ] || fail "$path is left after removing the package"
done
echo "removed: nothing left behind"
