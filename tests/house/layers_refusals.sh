#!/usr/bin/env bash
# The layer checker must refuse an upward include, a circle, two folders that include
# each other, a source missing from the list, Windows-only code in a shared file and a
# stream opened outside files/; and pass the same tree mended.
set -euo pipefail
checker=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{files,draw,core,stages,editor,menu,app,author,platform,cmake}

make_tree() {  # a clean tree: core/a.cpp includes draw/s.h
  rm -rf "$tree"/*/*
  echo '#pragma once' >"$tree/draw/s.h"
  printf '#include "draw/s.h"\n' >"$tree/core/a.cpp"
  echo 'set(X core/a.cpp)' >"$tree/cmake/sources.cmake"
}

expect() {  # expect pass|fail "what" "message part"
  local want=$1 what=$2 part=${3:-}
  if out=$(python3 "$checker" "$tree" 2>&1); then got=pass; else got=fail; fi
  if [ "$got" != "$want" ] || ! grep -qF -- "$part" <<<"$out"; then
    echo "FAIL: $what: expected $want with \"$part\", got $got:"
    echo "$out"
    exit 1
  fi
  echo "ok: $what"
}

make_tree
expect pass "a clean tree" "every include points down"

make_tree
printf '#include "menu/m.h"\n' >>"$tree/core/a.cpp"
echo '#pragma once' >"$tree/menu/m.h"
expect fail "core including menu" "menu/ is not below core/"

make_tree
printf '#include "core/b.h"\n' >"$tree/core/a.h"
printf '#include "core/a.h"\n' >"$tree/core/b.h"
expect fail "a circle inside a folder" "include circle"

make_tree
printf '#include "platform/p.h"\n' >"$tree/author/t.h"
printf '#include "author/t.h"\n' >"$tree/platform/p.h"
expect fail "two folders of one rank including each other" "include each other"

make_tree
printf '#include "draw/s.h"\n' >"$tree/core/c.cpp"
expect fail "a source the list lacks" "core/c.cpp: not listed"

# One line in one listed file: refused where the file is not the system's own.
while IFS='|' read -r want file line what; do
  make_tree
  printf '%s\n' "$line" >"$tree/$file"
  echo "set(Y $file)" >>"$tree/cmake/sources.cmake"
  if [ "$want" = fail ]; then expect fail "$what" "$file:1:"; else expect pass "$what" "every include points down"; fi
done <<'CASES'
fail|platform/command_line.cpp|#ifdef _WIN32|_WIN32 tested in a shared file
fail|draw/surface.cpp|#if defined(__x86_64__) && !defined(_WIN32)|_WIN32 tested in a lower layer
fail|platform/sdl_platform.cpp|#include <windows.h>|windows.h in a file not named win32_*
fail|app/replay.cpp|    std::ifstream in(path, std::ios::binary);|a stream read in app
fail|platform/documents_folder.cpp|#include <fstream>|fstream included in platform
fail|author/grade.cpp|    std::ofstream("out.txt") << text;|a stream written in author
fail|draw/bmp_write.cpp|    FILE* f = std::fopen(name, "wb");|fopen in draw
pass|platform/win32_window.cpp|#include <windows.h>|windows.h in a win32_ file
pass|files/win32_files.cpp|#ifdef _WIN32|_WIN32 in a win32_ file
pass|files/posix_files.cpp|    FILE* f = fopen(path, "rb");|a FILE in files/
pass|core/a.h|#define VERSION_WIN32_WINNT 1|a longer name that holds _WIN32
CASES
