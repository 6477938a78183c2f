#!/usr/bin/env bash
# Builds Tarnwick's Debian package as a distribution builds it, twice, as any user:
#   - dpkg-buildpackage -us -uc -b in a clean copy of the tree (the files git knows, and new ones
#     it does not ignore, as they are now: no build folder, no .git), which runs the core's and
#     the platform's suites on the way, and the source package beside it;
#   - a second build in another folder, later, under another umask, time zone and locale, which
#     must give the same .deb files byte for byte;
#   - the hardening read off the build log and the binaries, and the manual pages of a build
#     configured for a multiarch folder.
#   tests/package/build_package.sh OUT_DIR      (emptied first; the builds and logs go there)
# check_package.sh checks, installs and removes what it built.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "${1:?usage: build_package.sh OUT_DIR}"
mkdir -p "$1"
. "$here/common.sh" "$(cd "$1" && pwd)"

# clean_copy DEST [TAR_OPTION...]: the tree's files into DEST as they are in the working tree.
clean_copy() {
  local dest=$1
  shift
  mkdir -p "$dest"
  if git -C "$tree" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$tree" && git ls-files -z --cached --others --exclude-standard |
      while IFS= read -r -d '' file; do
        [ -e "$file" ] || [ -L "$file" ] && printf '%s\0' "$file"
      done | tar --null --no-recursion -T - -cf -) | tar -xf - -C "$dest" "$@"
  else
    tar -C "$tree" --exclude='./build*' --exclude=./.git -cf - . | tar -xf - -C "$dest" "$@"
  fi
}

# build FOLDER UMASK TZ LOCALE DEB_BUILD_OPTIONS [TAR_OPTION...]: a clean copy in
# FOLDER/tarnwick-VERSION, made into a source package and then built there with those settings;
# the packages land in FOLDER, the log in FOLDER/build.log.
build() {
  local folder=$1 started=$SECONDS
  clean_copy "$folder/tarnwick-$version" "${@:6}"
  (cd "$folder" && dpkg-source --build "tarnwick-$version" >/dev/null) ||
    fail "dpkg-source could not build the source package in $folder"
  if ! (cd "$folder/tarnwick-$version" && umask "$2" &&
        env -u SOURCE_DATE_EPOCH TZ="$3" LC_ALL="$4" DEB_BUILD_OPTIONS="$5" \
          dpkg-buildpackage -us -uc -b) >"$folder/build.log" 2>&1; then
    tail -n 60 "$folder/build.log" >&2
    fail "dpkg-buildpackage failed in $folder (the whole log: $folder/build.log)"
  fi
  echo "built in $folder/tarnwick-$version (umask $2, TZ=$3, LC_ALL=$4, DEB_BUILD_OPTIONS=$5): $(took "$started")"
}

parallel=parallel=$(nproc)
build "$first" 022 UTC C.UTF-8 "$parallel"
grep -Eq '^100% tests passed, 0 tests failed out of [1-9]' "$first/build.log" ||
  fail "the build ran no suites: $(grep -E 'tests (passed|failed)' "$first/build.log" || echo none)"
echo "build-time suites: $(grep -E '^100% tests passed' "$first/build.log")"
[ -f "$deb" ] && [ -f "$changes" ] || fail "no $deb and $changes: $(ls "$first")"
echo "package: $deb"

# Reproducible: the same tree built again, elsewhere and otherwise (its files dated now, not as
# in the tree), gives the same bytes. (The suites ran in the first build; they leave nothing in
# a package.)
build "$second" 002 America/Argentina/Buenos_Aires C "$parallel nocheck" --touch
for built in "$first"/*.deb; do
  name=$(basename "$built")
  [ -f "$second/$name" ] || fail "the second build made no $name: $(ls "$second")"
  if ! cmp -s "$built" "$second/$name"; then
    dpkg-deb -R "$built" "$out/differs-first"
    dpkg-deb -R "$second/$name" "$out/differs-second"
    diff -r "$out/differs-first" "$out/differs-second" >&2 || true
    fail "$name differs between the two builds"
  fi
  echo "reproducible: $name ($(stat -c %s "$built") bytes) is the same in both builds"
done

# The hardening, read off the build and the binaries themselves: every compile line with
# _FORTIFY_SOURCE=3 and the stack protector, every binary linked with full RELRO (read-only
# relocations, bound at start) and the programs position-independent.
compiles=$(grep -cE '^\[[0-9]+/[0-9]+\] /usr/bin/c\+\+ ' "$first/build.log" || true)
[ "$compiles" -gt 0 ] || fail "no compile lines in $first/build.log"
unfortified=$(grep -E '^\[[0-9]+/[0-9]+\] /usr/bin/c\+\+ ' "$first/build.log" |
  perl -ne 'my @levels = /-D_FORTIFY_SOURCE=(\d)/g; print unless @levels && $levels[-1] eq "3"' |
  wc -l)
unprotected=$(grep -E '^\[[0-9]+/[0-9]+\] /usr/bin/c\+\+ ' "$first/build.log" |
  grep -cv -- '-fstack-protector-strong' || true)
[ "$unfortified" -eq 0 ] && [ "$unprotected" -eq 0 ] ||
  fail "compiles without _FORTIFY_SOURCE=3 ($unfortified) or -fstack-protector-strong ($unprotected)"
binaries=$(mktemp -d)
dpkg-deb -x "$deb" "$binaries"
for elf in "$binaries"/usr/lib/tarnwick/*; do
  [ -L "$elf" ] && continue
  name=${elf#"$binaries"}
  readelf -lW "$elf" | grep -q 'GNU_RELRO' || fail "$name has no RELRO segment"
  readelf -dW "$elf" | grep -Eq '\((FLAGS|FLAGS_1)\).* NOW' || fail "$name is not bound at start (BIND_NOW)"
  if [ -x "$elf" ] && [[ $elf != *.so* ]]; then
    readelf -dW "$elf" | grep -Eq '\(FLAGS_1\).* PIE' || fail "$name is not position-independent"
  fi
done
rm -rf "$binaries"
echo "hardening: $compiles compiles with _FORTIFY_SOURCE=3 and the stack protector; every binary with full RELRO, the programs PIE"

# Configured as Debian's helpers configure a build (prefix /usr, a multiarch library folder),
# the pages name that folder. Only the pages are written, nothing is compiled again: tarnwick(1)
# takes its lists of kinds from the small program the first build made, which prints the same
# wherever a build installs to.
if multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null); then
  debian=$(mktemp -d)
  cmake -S "$tree" -B "$debian" -G Ninja -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_INSTALL_LIBDIR="lib/$multiarch" -DTWK_BUILD_TESTS=OFF >/dev/null ||
    fail "cmake configured as Debian's helpers do failed"
  kinds=$first/tarnwick-$version/obj-$(dpkg-architecture -qDEB_HOST_GNU_TYPE)/man/manual_kinds
  [ -x "$kinds" ] || fail "the first build left no $kinds"
  for page in tarnwick regsvr; do
    writes=$(ninja -C "$debian" -t commands "man/$page.1" | tail -n 1)
    [[ $writes == *"/docs/man/page.cmake" ]] || fail "no command writes man/$page.1: $writes"
    (eval "${writes//"$debian/man/manual_kinds"/$kinds}") >/dev/null ||
      fail "the manual page $page(1) of that build could not be written"
    text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$debian/man/$page.1" 2>&1)
    grep -q "/usr/lib/$multiarch/tarnwick/" <<<"$text" ||
      fail "$page(1), built for lib/$multiarch, does not name /usr/lib/$multiarch/tarnwick/"
    ! grep -q "/usr/lib/tarnwick" <<<"$text" ||
      fail "$page(1), built for lib/$multiarch, names /usr/lib/tarnwick"
  done
  rm -rf "$debian"
  echo "manual pages: configured for lib/$multiarch, they name /usr/lib/$multiarch/tarnwick/"
fi
