#!/usr/bin/env bash
# The installed bash completion of kvadrel-stages: sourced into a shell, it offers the
# commands, a command's options, stage numbers and stage files.
# Usage: bash_completion.sh COMPLETION_FILE
set -u
source "$1" || { echo "FAIL: cannot source $1" >&2; exit 1; }
failed=0
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK" && mkdir folder && touch stages.bmp OTHER.BMP notes.txt

# expect "WORDS..." "OFFERED...": completing the last word of the line offers exactly these.
expect() {
    local line=$1 want=$2 got
    read -r -a COMP_WORDS <<<"$line"
    [[ $line == *' ' ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _kvadrel_stages
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | xargs)
    if [ "$got" = "$want" ]; then
        echo "\"$line\": $got"
    else
        echo "FAIL: \"$line\" offers \"$got\", not \"$want\"" >&2
        failed=1
    fi
}
expect "kvadrel-stages " "--help --version build check dump generate grade pixels solve"
expect "kvadrel-stages g" "generate grade"
expect "kvadrel-stages grade --" "--detail --help --stage"
expect "kvadrel-stages check --" "--help --stage --time"
expect "kvadrel-stages generate --s" "--seed --shipped-figures --slots"
expect "kvadrel-stages generate --difficulty " "gentle standard steep"
expect "kvadrel-stages check stages.bmp --stage 2" "2 20 21 22 23 24 25 26 27 28 29"
expect "kvadrel-stages dump " "OTHER.BMP folder stages.bmp"
expect "kvadrel-stages solve stages.bmp --record s" "stages.bmp"
expect "kvadrel-stages build " "OTHER.BMP folder notes.txt stages.bmp"
expect "kvadrel-stages check stages.bmp --time " ""
expect "kvadrel-stages frobnicate " ""
complete -p kvadrel-stages | grep -q _kvadrel_stages || { echo "FAIL: not registered for kvadrel-stages" >&2; failed=1; }
[ "$failed" -eq 0 ] && echo "bash completion of kvadrel-stages: passed"
exit "$failed"
