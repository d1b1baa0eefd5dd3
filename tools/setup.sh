#!/usr/bin/env bash
# One-step set-up for a fresh Debian 12 machine.
#   tools/setup.sh play   install only what the game needs, build only the game, start it
#   tools/setup.sh test   install everything, build, run the whole test suite
#                         (plain, then under AddressSanitizer + UBSan)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

# What building and playing the game needs, and nothing more.
PLAY_PACKAGES=(
  cmake g++ make                       # build
  libsdl2-dev                          # the window
  zenity                               # file dialogs
)
# Everything the tests, the tools and the other builds need on top.
PACKAGES=(
  cmake g++ make pkg-config python3   # build
  libsdl2-dev                          # the window
  libpng-dev                           # the icon converter (install step, the web page's app icons)
  libgtest-dev googletest              # unit tests
  libbenchmark-dev                     # benchmarks
  libcadical-dev                       # the SAT solver beside the stage solver's search (author tools only)
  libfreetype-dev fonts-dejavu-core fonts-league-spartan  # the art generator's text
  xvfb xdotool x11-utils imagemagick   # tests in a real window
  xfonts-base                          # the X core fonts SDL's message box draws with
  zenity                               # file dialogs
  desktop-file-utils appstream man-db dpkg-dev lintian librsvg2-bin  # validating the installed files, the package
  clang libclang-rt-14-dev             # the fuzzers
  clang-format                         # the house style (a test)
  emscripten chromium nginx            # the web build and its browser tests (nginx serves the site)
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64  # the Windows build, tested under Wine
  msitools wixl                        # the Windows installer (wixl, msibuild)
)

case "${1:-}" in
play) WANTED=("${PLAY_PACKAGES[@]}") ;;
*) WANTED=("${PACKAGES[@]}") ;;
esac

missing=()
for p in "${WANTED[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

JOBS=$(nproc 2>/dev/null || echo 2)

build() {  # build DIR [cmake args...]
  local dir=$1
  shift
  cmake -S "$ROOT" -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j"$JOBS"
}

case "${1:-}" in
play)
  # Only the game: no tests, no art or stage generators (FreeType), no stage tool, and
  # so no SAT solver for it.
  cmake -S "$ROOT" -B "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVADREL_TESTS=OFF \
    -DKVADREL_AUTHOR_TOOLS=OFF -DKVADREL_INSTALL_RULES=OFF -DKVADREL_SAT=OFF >/dev/null
  cmake --build "$ROOT/build" -j"$JOBS" --target kvadrel
  exec "$ROOT/build/kvadrel"
  ;;
test)
  # Playwright drives Debian's chromium in the web tests; it downloads no browser.
  [ -d "$ROOT/tests/web/node_modules/playwright-core" ] && [ -d "$ROOT/tests/web/node_modules/pngjs" ] &&
    [ -d "$ROOT/tests/web/node_modules/html-validate" ] ||
    npm ci --prefix "$ROOT/tests/web" --no-audit --no-fund
  build "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVADREL_TESTS=ON -DKVADREL_AUTHOR_TOOLS=ON
  (cd "$ROOT/build" && ctest --output-on-failure -j"$JOBS")
  build "$ROOT/build-asan" -DCMAKE_BUILD_TYPE=Debug -DKVADREL_SANITIZE=ON -DKVADREL_TESTS=ON -DKVADREL_AUTHOR_TOOLS=ON
  (cd "$ROOT/build-asan" && ctest --output-on-failure -j"$JOBS")
  # The libFuzzer targets, built with clang, each run for about a minute.
  bash "$ROOT/tests/fuzz/ci.sh" "$ROOT/build-fuzz"
  # The benchmark harness: every figure measured (the targets are for quiet machines).
  bash "$ROOT/bench/run" --quick
  ;;
*)
  echo "usage: tools/setup.sh play|test" >&2
  exit 2
  ;;
esac
