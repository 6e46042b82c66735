#!/usr/bin/env bash
# Builds the fuzz targets against a libjpeg that carries the fuzzer's instrumentation, so that
# the JPEG target's coverage sees inside the decoder and not only the loader around it. The
# library is Debian's own source of the system libjpeg (libjpeg-turbo, jpeg62 interface), fetched
# with a private apt configuration that leaves the machine's sources alone, and built static.
#   bash fuzz/build-instrumented-libjpeg.sh [build-dir]     (default: build/fuzz-libjpeg)
# The fuzz targets land in BUILD-DIR/fuzz/; run them as those of the "fuzz" preset.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(mkdir -p "${1:-$here/build/fuzz-libjpeg}" && cd "${1:-$here/build/fuzz-libjpeg}" && pwd)
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -g -O1"

if [ ! -f "$build/libjpeg/install/lib/libjpeg.a" ]; then
  apt_dir="$build/libjpeg/apt"
  mkdir -p "$apt_dir/lists/partial" "$build/libjpeg/src"
  . /etc/os-release
  cat >"$apt_dir/sources.list" <<EOF
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $VERSION_CODENAME main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security $VERSION_CODENAME-security main
EOF
  apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
            -o "Dir::State::Lists=$apt_dir/lists" -o APT::Sandbox::User=root)
  apt-get "${apt_opts[@]}" update >/dev/null
  # The same version as the installed library, whose headers the rest of the project was
  # written against.
  version=$(dpkg-query -W -f='${source:Version}' libjpeg62-turbo)
  (cd "$build/libjpeg/src" && apt-get "${apt_opts[@]}" source --download-only "libjpeg-turbo=$version" >/dev/null &&
    rm -rf tree && dpkg-source --no-check -x ./*.dsc tree >/dev/null)
  # The decoder's SIMD parts are assembly, which the instrumentation cannot see; the C paths
  # decode the same pictures.
  cmake -S "$build/libjpeg/src/tree" -B "$build/libjpeg/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_C_FLAGS="$flags" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
    -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DCMAKE_INSTALL_PREFIX="$build/libjpeg/install" \
    -DCMAKE_INSTALL_LIBDIR="$build/libjpeg/install/lib" >/dev/null
  cmake --build "$build/libjpeg/build" -j"$(nproc)" >/dev/null
  cmake --install "$build/libjpeg/build" >/dev/null
fi

cmake --preset fuzz -B "$build" -DQUORVEL_TESTS=OFF \
  -DJPEG_INCLUDE_DIR="$build/libjpeg/install/include" \
  -DJPEG_LIBRARY_RELEASE="$build/libjpeg/install/lib/libjpeg.a" >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_Jpeg fuzz_Bmp fuzz_NumberParse fuzz_FormatNumber fuzz_Tokenizer
echo "fuzz targets with an instrumented libjpeg: $build/fuzz/"
