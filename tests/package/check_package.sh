#!/usr/bin/env bash
# Checks the Debian package build_package.sh built, as a user and a Debian maintainer would meet
# it:
#   - lintian on the source package and the .changes: no error, no warning, no hardening tag
#     that debian/tarnwick.lintian-overrides does not explain; what it leaves is printed;
#   - the package's contents, metadata, manual pages and shell completion;
#   - autopkgtest's tests (debian/tests) against the installed package, then the commands, their
#     translations and manual pages from PATH, and a removal that leaves nothing.
#   tests/package/check_package.sh OUT_DIR      (where build_package.sh built)
# Installing needs root (or sudo); without either the install half is skipped with a message.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh" "$(cd "${1:?usage: check_package.sh OUT_DIR}" && pwd)"

[ -f "$deb" ] && [ -f "$changes" ] || fail "no $deb and $changes: build them first (tests/package/build_package.sh $out)"

# Debian's checker: no error and no warning; of the information tags none about hardening but
# those debian/tarnwick.lintian-overrides explains (shown as O:). It is run as an unprivileged
# user where it can be, as lintian asks, on copies it can read.
if command -v lintian >/dev/null; then
  checked=$(mktemp -d)
  chmod 755 "$checked"
  install -m 644 "$first"/*.deb "$first"/*.changes "$first"/*.buildinfo "$first"/*.dsc \
    "$first"/*.tar.* "$checked/"
  lintian_as=()
  [ "$(id -u)" -ne 0 ] || lintian_as=(runuser -u nobody -- env HOME="$checked")
  status=0
  said=$("${lintian_as[@]}" lintian --fail-on error,warning --display-info --show-overrides \
    "$checked/$(basename "$changes")" "$checked/tarnwick_$version.dsc") || status=$?
  rm -rf "$checked"
  [ "$status" -eq 0 ] || fail "lintian reports (status $status): $said"
  ! grep -q '^[EWI]: .* hardening-' <<<"$said" || fail "lintian finds the hardening incomplete: $said"
  if [ -n "$said" ]; then
    echo "lintian: no error or warning; it notes:"
    sed 's/^/  /' <<<"$said"
  else
    echo "lintian: nothing to report"
  fi
else
  echo "SKIP: lintian is not installed"
fi

contents=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|')
for path in /usr/bin/tarnwick /usr/bin/twk /usr/bin/regsvr \
            /usr/lib/tarnwick/tarnwick /usr/lib/tarnwick/twk /usr/lib/tarnwick/regsvr \
            /usr/lib/tarnwick/libTWK_DLL.so /usr/lib/tarnwick/libtwkplatform.so \
            /usr/lib/tarnwick/libtwkforms.so \
            /usr/share/tarnwick/tod.dat /usr/share/tarnwick/tod_de.dat \
            /usr/share/tarnwick/tod_fr.dat /usr/share/tarnwick/translations/tarnwick_de.qm \
            /usr/share/tarnwick/translations/tarnwick_fr.qm \
            /usr/share/applications/org.example.Tarnwick.desktop \
            /usr/share/applications/org.example.Tarnwick.OpenLink.desktop \
            /usr/share/mime/packages/org.example.Tarnwick.xml \
            /usr/share/metainfo/org.example.Tarnwick.metainfo.xml \
            /usr/share/icons/hicolor/scalable/apps/org.example.Tarnwick.svg \
            /usr/share/icons/hicolor/48x48/apps/org.example.Tarnwick.png \
            /usr/share/doc/tarnwick/copyright /usr/share/doc/tarnwick/changelog.gz \
            /usr/share/man/man1/tarnwick.1.gz /usr/share/man/man1/twk.1.gz \
            /usr/share/man/man1/regsvr.1.gz \
            /usr/share/bash-completion/completions/tarnwick \
            /usr/share/bash-completion/completions/twk; do
  grep -qx "$path" <<<"$contents" || fail "$path is not in the package"
done
# What is the same on every architecture is in /usr/share, not in the private folder.
misplaced=$(grep -E '^/usr/lib/.*\.(dat|qm)$' <<<"$contents" || true)
[ -z "$misplaced" ] || fail "architecture-independent data under /usr/lib: $misplaced"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libqt6sql6 libqt6sql6-sqlite libxcb1 libc6; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
echo "contents and dependencies: ok"

extract=$(mktemp -d)
trap 'rm -rf "$extract"' EXIT
dpkg-deb -x "$deb" "$extract"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$extract/usr/share/applications/org.example.Tarnwick.desktop"
  desktop-file-validate "$extract/usr/share/applications/org.example.Tarnwick.OpenLink.desktop"
  echo "desktop entries: valid"
fi
# The link opener: out of the menus, for shortcuts and web locations, never for a play list (it
# hands a .ram on to the desktop's handler for its type, which must not be itself).
opener=$extract/usr/share/applications/org.example.Tarnwick.OpenLink.desktop
grep -qx 'NoDisplay=true' "$opener" || fail "the link opener shows in menus"
grep -qx 'Exec=tarnwick --open-link %f' "$opener" || fail "the link opener runs: $(grep ^Exec= "$opener")"
grep -qx 'MimeType=application/x-mswinurl;application/x-webloc;' "$opener" ||
  fail "the link opener takes: $(grep ^MimeType= "$opener")"
# The .webloc type: the database built from the package's definition knows it by its glob.
if command -v update-mime-database >/dev/null; then
  mimes=$(mktemp -d)
  mkdir "$mimes/packages"
  cp "$extract/usr/share/mime/packages/org.example.Tarnwick.xml" "$mimes/packages/"
  # (It notes that the folder is outside XDG_DATA_DIRS: true, and beside the point.)
  update-mime-database "$mimes" >/dev/null 2>&1 || fail "update-mime-database refuses the definition"
  grep -q '^application/x-webloc:\*\.webloc$' "$mimes/globs" ||
    fail "no *.webloc glob for application/x-webloc: $(cat "$mimes/globs")"
  rm -rf "$mimes"
  echo "mime definition: application/x-webloc by *.webloc"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$extract/usr/share/metainfo/org.example.Tarnwick.metainfo.xml" >/dev/null
  echo "metainfo: valid"
fi

# Each manual page renders without a complaint from man or groff, and says what it is about.
for page in tarnwick twk regsvr; do
  file=$extract/usr/share/man/man1/$page.1.gz
  complaints=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$file" 2>&1 >/dev/null) ||
    fail "man -l $page.1.gz failed: $complaints"
  [ -z "$complaints" ] || fail "man -l $page.1.gz complains: $complaints"
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$file" 2>&1)
  for heading in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" ENVIRONMENT FILES EXAMPLES; do
    grep -qx "$heading" <<<"$text" || fail "$page(1) has no $heading section"
  done
  grep -Eq "^ +$page +- " <<<"$text" || fail "$page(1) does not begin with its name"
done
echo "manual pages: tarnwick(1), twk(1) and regsvr(1) render"
# The folders the pages name under /usr are the package's own.
for page in tarnwick twk regsvr; do
  text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$extract/usr/share/man/man1/$page.1.gz" 2>&1)
  for path in $(grep -oE '/usr/[A-Za-z0-9_./+-]+' <<<"$text" | sed 's/[.]$//' | sort -u); do
    grep -qx -- "$path" <<<"$contents" || fail "$page(1) names $path, which is not in the package"
  done
done
echo "manual pages: the folders they name are the package's"
bash "$here/twk_manual.sh" "$extract/usr/bin/twk" "$extract/usr/share/man/man1/twk.1.gz"
bash "$here/completion.sh" "$extract"

if [ "$(id -u)" -ne 0 ] && ! sudo -n true 2>/dev/null; then
  echo "SKIP: installing the package needs root"
  exit 0
fi
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
if dpkg-query -W -f='${Status}' tarnwick 2>/dev/null | grep -q "install ok installed"; then
  echo "SKIP: a tarnwick package is installed already; not touching it"
  exit 0
fi
trap 'as_root apt-get remove -y -qq tarnwick >/dev/null 2>&1 || true; rm -rf "$extract"' EXIT
# autopkgtest installs the package (and what it depends on) here and runs debian/tests on it.
if command -v autopkgtest >/dev/null; then
  started=$SECONDS
  status=0
  rm -rf "$out/autopkgtest"
  as_root autopkgtest --output-dir "$out/autopkgtest" "$deb" "$first/tarnwick_$version.dsc" -- null \
    >"$out/autopkgtest.log" 2>&1 || status=$?
  [ "$status" -eq 0 ] || { tail -n 40 "$out/autopkgtest.log" >&2; fail "autopkgtest failed (status $status)"; }
  echo "autopkgtest: $(grep -E '^commands +PASS' "$out/autopkgtest.log" || echo '?') ($(took "$started"))"
else
  echo "SKIP: autopkgtest is not installed; the package is installed with apt-get"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
fi
version=$(cd / && tarnwick --version)
grep -q "4.0.0" <<<"$version" || fail "tarnwick --version said: $version"
# The installed translations are found from the link on PATH: a mistake is told in German.
mistake=$(cd / && LANG=de_DE.UTF-8 LANGUAGE= LC_ALL= tarnwick --open-link a b 2>&1 || true)
grep -q "weitere Informationen" <<<"$mistake" || fail "LANG=de_DE.UTF-8 tarnwick said: $mistake"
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
# Firefox's bookmarks are read through Qt's SQLite driver, a plugin no linked library names: the
# package's dependency must bring it. A places.sqlite of Firefox's tables, made by Python's
# sqlite3, becomes a bookmark file.
if command -v python3 >/dev/null; then
  places=$(mktemp -d)
  python3 - "$places/places.sqlite" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.executescript('''
CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR);
CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER, parent INTEGER,
  position INTEGER, title LONGVARCHAR, dateAdded INTEGER, lastModified INTEGER, guid TEXT);
INSERT INTO moz_places (id, url) VALUES (1, 'https://packaged.example/?a=1&b=2');
INSERT INTO moz_bookmarks VALUES (1, 2, NULL, 0, 0, '', 0, 0, 'root________');
INSERT INTO moz_bookmarks VALUES (2, 2, NULL, 1, 0, 'menu', 0, 0, 'menu________');
INSERT INTO moz_bookmarks VALUES (3, 1, 1, 2, 0, 'Packaged', 1600000000000000, 0, 'a');
''')
db.commit()
PY
  status=0
  said=$(cd / && tarnwick --convert "$places/places.sqlite" "$places/bookmarks.html" 2>&1) ||
    status=$?
  [ "$status" -eq 0 ] || fail "tarnwick --convert places.sqlite exited $status: $said"
  grep -q '<A HREF="https://packaged.example/?a=1&amp;b=2" ADD_DATE="1600000000">Packaged</A>' \
    "$places/bookmarks.html" || fail "tarnwick --convert places.sqlite wrote: $(cat "$places/bookmarks.html")"
  rm -rf "$places"
  echo "installed: tarnwick reads a places.sqlite into a bookmark file"
else
  echo "SKIP: python3 is not installed; no places.sqlite was made"
fi
# "Open With": GIO, as file managers ask it, types a play list and an Internet Shortcut by the
# shared MIME database and offers Tarnwick for both, and not for RealAudio clips (.ra), which it
# cannot read.
if command -v gio >/dev/null; then
  samples=$(mktemp -d)
  printf 'http://example.org/a.ra\r\n' >"$samples/list.ram"
  printf '[InternetShortcut]\r\nURL=http://example.org/\r\n' >"$samples/home.url"
  printf '.ra\375\000' >"$samples/clip.ra"
  for sample in list.ram:offered home.url:offered clip.ra:not; do
    name=${sample%%:*}
    type=$(gio info -a standard::content-type "$samples/$name" | sed -n 's/^ *standard::content-type: //p')
    offers=$(gio mime "$type")
    if [ "${sample##*:}" = offered ]; then
      grep -q 'org\.example\.Tarnwick\.desktop' <<<"$offers" || fail "$name ($type) is not offered to Tarnwick: $offers"
    elif grep -q 'org\.example\.Tarnwick' <<<"$offers"; then
      fail "$name ($type) is offered to Tarnwick: $offers"
    fi
  done
  rm -rf "$samples"
  echo "installed: Open With offers Tarnwick for .ram and .url files, not for .ra clips"
else
  echo "SKIP: gio is not installed (libglib2.0-bin)"
fi
for page in tarnwick twk regsvr; do
  [ "$(man -w "$page")" = "/usr/share/man/man1/$page.1.gz" ] ||
    fail "man finds $page at $(man -w "$page" 2>&1), not the package's page"
  MANWIDTH=80 man "$page" 2>/dev/null | grep -Eq "^ +$page +- " || fail "man $page shows no page"
done
echo "installed: man tarnwick, man twk and man regsvr show the package's pages"

as_root env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq tarnwick >/dev/null
for path in /usr/bin/tarnwick /usr/bin/twk /usr/bin/regsvr /usr/lib/tarnwick \
            /usr/share/doc/tarnwick /usr/share/man/man1/twk.1.gz \
            /usr/share/bash-completion/completions/twk; do
  [ ! -e "$path" ] || fail "$path is left after removing the package"
done
echo "removed: nothing left behind"
