#!/bin/sh
# Builds the web version: web/build.sh [BUILD_DIR]
# The page, the program and the bmp/ folder end up in BUILD_DIR/site (default:
# build-web/site in the repository), ready to be served as static files.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build-web}

if ! command -v emcmake >/dev/null 2>&1; then
  echo "web/build.sh: emscripten is not installed (apt-get install emscripten)" >&2
  exit 3
fi
# Debian's emscripten finds its JavaScript modules (acorn) there.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

emcmake cmake -S "$ROOT/web" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" -j2
echo "The web version is in $BUILD/site"
