#!/usr/bin/env bash
# Builds the Debian package: installs what is missing, makes a release build with Debian's
# hardening flags in build/package (or BUILD_DIR) and runs `cpack -G DEB` there. The last line
# printed is the package's path. With --install it then installs the package with apt-get.
#
#   bash scripts/build-deb.sh [--install] [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
install=no
if [ "${1:-}" = "--install" ]; then
  install=yes
  shift
fi
build=${1:-$here/build/package}
bash "$here/scripts/install-deps.sh"
mkdir -p "$build"
build=$(cd "$build" && pwd)

# The flags a Debian package is built with: optimisation, stack protector, fortified functions,
# read-only relocations and immediate binding.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cmake -S "$here" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX=/usr \
  -DQUORVEL_TESTS=OFF \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $cppflags" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $cppflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" -j"${QUORVEL_JOBS:-$(nproc)}"
bash "$here/scripts/check-no-test-seams.sh" "$build/app/quorvel"
rm -f "$build"/quorvel_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/quorvel_*.deb)
if [ "$install" = yes ]; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "$deb"
fi
echo "$deb"
