#!/bin/sh
# Builds the Windows version on Debian: windows/build.sh [BUILD_DIR]
# Leaves BUILD_DIR/kvadrel-windows/ (kvadrel.exe, kvadrel-stages.exe, bmp\, README.txt),
# BUILD_DIR/kvadrel-windows.zip of that folder and the installer
# BUILD_DIR/kvadrel-windows.msi (default BUILD_DIR: build-windows in the repository).
# Needs g++-mingw-w64-x86-64-posix, wixl and msitools; exits 3 without them.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build-windows}

if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1; then
  echo "windows/build.sh: MinGW-w64 is not installed (apt-get install g++-mingw-w64-x86-64-posix)" >&2
  exit 3
fi
for tool in wixl msibuild msiinfo; do
  if ! command -v $tool >/dev/null 2>&1; then
    echo "windows/build.sh: $tool is not installed (apt-get install wixl msitools)" >&2
    exit 3
  fi
done
cmake -S "$ROOT/windows" -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE="$ROOT/windows/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$BUILD" -j2
echo "The Windows version is in $BUILD/kvadrel-windows, $BUILD/kvadrel-windows.zip and $BUILD/kvadrel-windows.msi"
