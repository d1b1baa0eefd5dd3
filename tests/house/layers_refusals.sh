#!/usr/bin/env bash
# The layer checker must refuse an upward include, a circle, two folders that include
# each other and a source missing from the list; and pass the same tree mended.
set -euo pipefail
checker=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{draw,core,stages,editor,menu,app,author,platform,cmake}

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
