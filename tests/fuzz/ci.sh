#!/usr/bin/env bash
# CI: builds the fuzz targets with clang (-DKVADREL_FUZZ=ON) and runs each briefly.
#
#   tests/fuzz/ci.sh [BUILD_DIR]     default build-fuzz in the repository
#
# KVADREL_FUZZ_SECONDS sets the time per target (default 60). Needs the Debian
# packages clang and libclang-rt-14-dev besides those of tools/setup.sh.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${1:-$ROOT/build-fuzz}
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_CXX_COMPILER=clang++ -DKVADREL_FUZZ=ON -DKVADREL_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j"$(nproc 2>/dev/null || echo 2)" --target fuzz_bmp_read fuzz_stage_text fuzz_stage_session fuzz_replay_events
exec "$ROOT/tests/fuzz/run" --build "$BUILD" --time "${KVADREL_FUZZ_SECONDS:-60}"
