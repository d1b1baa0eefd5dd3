#!/usr/bin/env bash
# Usage: bmp_conformance.sh CORPUS_DIR KVADREL_STAGES
# Exits 77 (skipped) when the corpus is not there.
set -u
corpus=$1
tool=$2
if [ ! -f "$corpus/check.sh" ]; then
    echo "no BMP conformance corpus at $corpus: skipped"
    exit 77
fi
exec bash "$corpus/check.sh" "$tool" pixels
