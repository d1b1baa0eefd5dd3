#!/usr/bin/env bash
# Both programs keep the command-line conventions packagers and scripts rely on:
# --version prints "NAME VERSION" to standard output with status 0; --help and
# --version into a full device fail with status 1; every error starts with the
# program's name.
# Usage: command_line_conventions.sh KVADREL KVADREL_STAGES VERSION
set -u
KVADREL=$1
STAGES=$2
VERSION=$3
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

for program in "$KVADREL" "$STAGES"; do
    name=$(basename "$program")
    out=$("$program" --version) || fail "$name --version: status $?"
    [ "$(printf '%s\n' "$out" | head -n 1)" = "$name $VERSION" ] ||
        fail "$name --version printed \"$out\", not \"$name $VERSION\" first"
    for args in "--help" "--version"; do
        status=0
        "$program" $args >/dev/full 2>/dev/null || status=$?
        [ "$status" -eq 1 ] || fail "$name $args into /dev/full: status $status, not 1"
    done
done
status=0
"$STAGES" dump --help >/dev/full 2>/dev/null || status=$?
[ "$status" -eq 1 ] || fail "kvadrel-stages dump --help into /dev/full: status $status, not 1"

# expect_error STATUS PROGRAM ARGS...: the first line of standard error names the program.
expect_error() {
    local want=$1 program=$2 status=0 name
    shift 2
    name=$(basename "$program")
    "$program" "$@" >/dev/null 2>"$WORK/err" || status=$?
    [ "$status" -eq "$want" ] || fail "$name $*: status $status, not $want"
    head -n 1 "$WORK/err" | grep -q "^$name: ." ||
        fail "$name $*: the error does not start with \"$name: \": $(head -n 1 "$WORK/err")"
}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
expect_error 2 "$KVADREL" --fast
expect_error 2 "$KVADREL" --zoom 0
expect_error 2 "$KVADREL" --replay x.events
expect_error 2 "$STAGES"
expect_error 2 "$STAGES" frobnicate
expect_error 2 "$STAGES" dump
expect_error 2 "$STAGES" build one.txt
expect_error 2 "$STAGES" check --stage 31 f.bmp
expect_error 2 "$STAGES" grade
expect_error 2 "$STAGES" generate --slots 1
expect_error 2 "$STAGES" solve f.bmp
expect_error 1 "$STAGES" dump "$WORK/missing.bmp"

[ "$failed" -eq 0 ] && echo "command-line conventions hold for kvadrel and kvadrel-stages"
exit "$failed"
