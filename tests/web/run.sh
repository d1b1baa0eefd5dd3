#!/bin/sh
# The browser tests of the web version: builds it with emscripten into BUILD_DIR, then
# plays it in headless Chromium against the desktop's replay, served by nginx.
#   run.sh BUILD_DIR KVADREL KVADREL_STAGES
# Exits 77 (skipped) when emscripten, Chromium, nginx, node or playwright-core is missing.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
BUILD=$1
KVADREL=$2
KVADREL_STAGES=$3

skip() {
  echo "SKIPPED: $*"
  exit 77
}
command -v emcmake >/dev/null 2>&1 || skip "emscripten is not installed (apt-get install emscripten)"
CHROMIUM=${KVADREL_CHROMIUM:-/usr/bin/chromium}
[ -x "$CHROMIUM" ] || skip "chromium is not installed (apt-get install chromium)"
command -v node >/dev/null 2>&1 || skip "node is not installed"
command -v nginx >/dev/null 2>&1 || [ -x /usr/sbin/nginx ] || skip "nginx is not installed (apt-get install nginx)"
[ -d "$HERE/node_modules/playwright-core" ] && [ -d "$HERE/node_modules/pngjs" ] || skip "playwright-core or pngjs is not installed (npm ci --prefix tests/web)"

"$ROOT/web/build.sh" "$BUILD"
export KVADREL_WEB_SITE="$BUILD/site" KVADREL_BINARY="$KVADREL" KVADREL_STAGES="$KVADREL_STAGES"
export KVADREL_WEB_OUT="$BUILD/test-output" KVADREL_CHROMIUM="$CHROMIUM" KVADREL_SOURCE="$ROOT"
# KVADREL_WEB_TESTS: a pattern of test names, to run only those.
export PATH="$PATH:/usr/sbin"
exec node --test --test-concurrency=1 ${KVADREL_WEB_TESTS:+--test-name-pattern="$KVADREL_WEB_TESTS"} \
  "$HERE/browser.test.mjs" "$HERE/hosts.test.mjs"
