#!/usr/bin/env bash
# Builds the browser build into build/web/ and serves it on
# http://localhost:${PORT:-8080}/. Installs what is missing first (emscripten,
# chromium for the browser tests, node); the wasm builds of Bullet, pugixml
# and googletest are made once from Debian's sources and kept in
# ~/.cache/zombie-arena/web/.
#   --build-only   build and stop
#   --tests        also build the unit suite for node (ctest --test-dir build/web-cmake)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

build_only=0
tests=0
for arg in "$@"; do
  case "$arg" in
    --build-only) build_only=1 ;;
    --tests) tests=1; build_only=1 ;;
    *) echo "usage: scripts/web.sh [--build-only] [--tests]" >&2; exit 2 ;;
  esac
done

packages=(emscripten chromium dpkg-dev cmake ninja-build ccache
          libbullet-dev libpugixml-dev nlohmann-json3-dev libstb-dev googletest)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# A node of another origin (with its own npm) serves as well as Debian's.
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

export NODE_PATH=/usr/share/nodejs
cache="${XDG_CACHE_HOME:-$HOME/.cache}/zombie-arena/web"
source_version() { dpkg-query -W -f='${source:Version}' "$1"; }
emcc_version=$(emcc -dumpversion)
deps="$cache/deps-emcc$emcc_version-bullet$(source_version libbullet-dev)-pugixml$(source_version libpugixml-dev)-gtest$(source_version googletest)"
jobs=$(nproc)

# Debian's source packages through a private sources list: the system's own
# archives as deb-src, in lists kept under the cache, so no system file changes.
fetch_source() {
  local package=$1 version=$2 into=$3
  local apt="$cache/apt"
  if [ ! -d "$apt/lists" ] || [ -z "$(ls -A "$apt/lists" 2>/dev/null)" ]; then
    mkdir -p "$apt/parts" "$apt/lists/partial" "$apt/archives/partial"
    : >"$apt/sources.list"
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -e "$f" ] && sed -E 's/^Types:.*/Types: deb-src/' "$f" >"$apt/parts/$(basename "$f")"
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -e "$f" ] && sed -nE 's/^deb[[:space:]]/deb-src /p' "$f" >>"$apt/sources.list"
    done
  fi
  local options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/parts"
                 -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache::Archives=$apt/archives"
                 -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache=")
  [ -n "$(ls "$apt/lists" | grep -v partial || true)" ] || apt-get "${options[@]}" update -q
  mkdir -p "$into"
  (cd "$into" && apt-get "${options[@]}" source -q "$package=$version")
}

build_deps() {
  [ -f "$deps/.done" ] && return
  echo "Building the wasm dependencies once into $deps"
  local work="$cache/work"
  rm -rf "$work" "$deps"
  mkdir -p "$work" "$deps/include" "$deps/lib"
  local flags="-O2 -fexceptions"

  fetch_source bullet "$(source_version libbullet-dev)" "$work/bullet"
  local bullet_src
  bullet_src=$(find "$work/bullet" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  emcmake cmake -S "$bullet_src" -B "$work/bullet-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" -DUSE_DOUBLE_PRECISION=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET3=OFF >/dev/null
  cmake --build "$work/bullet-build" -j "$jobs" --target LinearMath BulletCollision BulletDynamics
  find "$work/bullet-build" -name '*.a' -exec cp {} "$deps/lib/" \;
  mkdir -p "$deps/include/bullet"
  (cd "$bullet_src/src" && find . -name '*.h' -exec cp --parents {} "$deps/include/bullet/" \;)

  fetch_source pugixml "$(source_version libpugixml-dev)" "$work/pugixml"
  local pugi_src
  pugi_src=$(find "$work/pugixml" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  emcmake cmake -S "$pugi_src" -B "$work/pugixml-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="$flags" -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$deps" >/dev/null
  cmake --build "$work/pugixml-build" -j "$jobs" --target install >/dev/null

  # googletest ships its sources in Debian's package: the suite under node links them.
  emcmake cmake -S /usr/src/googletest -B "$work/gtest-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_INSTALL_PREFIX="$deps" -Dgtest_disable_pthreads=ON >/dev/null
  cmake --build "$work/gtest-build" -j "$jobs" --target install >/dev/null

  # Header-only libraries, the same files the native build uses.
  cp -r /usr/include/nlohmann "$deps/include/"
  mkdir -p "$deps/include/stb"
  cp /usr/include/stb/stb_truetype.h /usr/include/stb/stb_image_write.h /usr/include/stb/stb_image.h "$deps/include/stb/"
  rm -rf "$work"
  touch "$deps/.done"
}

configure_and_build() {
  local dir=$1 target=$2
  shift 2
  emcmake cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZA_WEB_DEPS="$deps" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs" --target "$target"
}

build_deps
# One build tree: the unit suite for node links the same libraries as the page.
if [ $tests -eq 1 ]; then
  configure_and_build build/web-cmake all -DZA_TESTS=ON -DZA_BENCH=OFF
else
  configure_and_build build/web-cmake zombie-arena-web -DZA_TESTS=OFF -DZA_BENCH=OFF
fi
rm -rf build/web
mkdir -p build/web
cp -r build/web-cmake/app/web/bundle/. build/web/
echo "Browser build in build/web/ ($(du -sh build/web | cut -f1))"

[ $build_only -eq 1 ] && exit 0
exec node scripts/web/serve.mjs build/web "${PORT:-8080}"
