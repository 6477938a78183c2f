# What the package scripts share: the version and architecture built, where the builds go, and
# how a failure and a time are told.
#   . tests/package/common.sh OUT_DIR
# sets tree, version, arch, out, first, second, deb and changes; defines fail and took.
tree=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
took() { echo "$((SECONDS - $1)) s"; }
version=$(dpkg-parsechangelog -l "$tree/debian/changelog" -SVersion)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
out=$1
first=$out/first
second=$out/again/in/another/folder
deb=$first/tarnwick_${version}_$arch.deb
changes=$first/tarnwick_${version}_$arch.changes
