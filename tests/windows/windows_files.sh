#!/usr/bin/env bash
# kvadrel.exe's and kvadrel-stages.exe's file handling under Wine, each case a fault the
# port once had: a save onto a read-only stage file is refused with the Linux message;
# a save over a hidden or a system file replaces it and keeps its mark;
# device names (COM1, AUX, aux.bmp, a path through .. to COM1) are refused at once
# instead of hanging; temporary files that killed saves left are cleared by the next
# save into their folder; a save path that is not UTF-8 reaches the error box and the
# replay goes on.
# Usage: windows_files.sh ZIP
source "$(dirname "$0")/../support/x11_session.sh"
source "$(dirname "$0")/../support/windows_session.sh"
source "$(dirname "$0")/../support/window_steps.sh"
need_wine
need timeout cmp
start_wine
unpack_zip "$1"

# replay NAME: kvadrel.exe --replay of $WORK/NAME.events in the game's folder, one shot
# an event. A hang ends after two minutes and fails the case.
replay() {
    local status=0
    cp "$WORK/$1.events" "$WIN_DIR/$1.events"
    (cd "$WIN_DIR" && timeout 120 "$WINE64" kvadrel.exe --replay "$1.events" --shots "shots-$1") \
        >"$WORK/$1.log" 2>&1 || status=$?
    [ "$status" -ne 124 ] || fail "$1: the game hung: $(tail -n 3 "$WORK/$1.log")"
    [ "$status" -eq 0 ] || fail "$1: the replay ended with status $status: $(tail -n 3 "$WORK/$1.log")"
    local events shots
    events=$(grep -c -E '^(move|press|dblclick) ' "$WORK/$1.events")
    shots=$(find "$WIN_DIR/shots-$1" -name '*.bmp' | wc -l)
    [ "$shots" -eq $((events + 1)) ] || fail "$1: $shots shots for $events events: the replay stopped early"
}

# expect_log NAME TEXT: the replay's log holds TEXT (its error boxes go there).
expect_log() {
    grep -qF -- "$2" "$WORK/$1.log" || fail "$1: no \"$2\" in its log: $(cat "$WORK/$1.log")"
}

# marks NAME: the attribute letters (R, H, S, A) attrib shows for saves/NAME.
marks() {
    (cd "$WIN_DIR/saves" && "$WINE64" attrib "$1" 2>/dev/null) | tr -d '\r' | sed 's/[A-Za-z]:\\.*//; s/ //g'
}

# Saves: onto a read-only file, over a hidden and a system file, into a folder with
# stale temporary files, to a name that is not UTF-8; then the game goes on to play.
mkdir -p "$WIN_DIR/saves"
cp "$WIN_DIR/bmp/タイトル.bmp" "$WIN_DIR/saves/read-only.bmp"
chmod a-w "$WIN_DIR/saves/read-only.bmp"  # Wine shows a file without write permission as read-only
MARKED="hidden.bmp H
system.bmp S"
while read -r name mark; do
    cp "$WIN_DIR/bmp/タイトル.bmp" "$WIN_DIR/saves/$name"
    (cd "$WIN_DIR/saves" && "$WINE64" attrib "+$mark" "$name") >/dev/null 2>&1
    [[ "$(marks "$name")" == *"$mark"* ]] || fail "attrib +$mark did not mark $name: '$(marks "$name")'"
done <<<"$MARKED"
: >"$WIN_DIR/saves/.kvadrel-save-4242-0.tmp"
: >"$WIN_DIR/saves/.kvadrel-save-not-ours.tmp"
{
    echo "press left $TITLE_BUTTON"
    echo "move $(title_point 4)"
    echo "save saves/read-only.bmp"
    echo "press left $(title_point 4)"
    echo "save saves/new.bmp"
    echo "press left $(title_point 4)"
    while read -r name mark; do
        echo "save saves/$name"
        echo "press left $(title_point 4)"
    done <<<"$MARKED"
    printf 'save saves/bad-\xff\xfe.bmp\n'
    echo "press left $(title_point 4)"
    echo "move $(title_point 1)"
    echo "press left $(title_point 1)"
    echo "press left $STAGE_SELECT_BUTTON"
} >"$WORK/saves.events"
replay saves
expect_log saves 'Cannot save "saves/read-only.bmp": the file is read-only: Permission denied'
cmp -s "$WIN_DIR/saves/read-only.bmp" "$WIN_DIR/bmp/タイトル.bmp" || fail "the read-only file was replaced"
[ -s "$WIN_DIR/saves/new.bmp" ] || fail "the save into saves/ wrote nothing: $(cat "$WORK/saves.log")"
while read -r name mark; do
    cmp -s "$WIN_DIR/saves/$name" "$WIN_DIR/saves/new.bmp" || fail "the save over $name did not replace it: $(cat "$WORK/saves.log")"
    [[ "$(marks "$name")" == *"$mark"* ]] || fail "the save over $name dropped its mark $mark: '$(marks "$name")'"
done <<<"$MARKED"
[ ! -e "$WIN_DIR/saves/.kvadrel-save-4242-0.tmp" ] || fail "the stale temporary file is still there"
[ -e "$WIN_DIR/saves/.kvadrel-save-not-ours.tmp" ] || fail "a file not named as ours was removed"
expect_log saves 'the name is not valid UTF-8'

# Device names, each refused before it is opened.
{
    echo "press left $TITLE_BUTTON"
    echo "move $(title_point 3)"
    for name in COM1 AUX aux.bmp 'bmp\..\COM1'; do
        echo "open $name"
        echo "press left $(title_point 3)"
    done
} >"$WORK/devices.events"
replay devices
for name in COM1 AUX aux.bmp 'bmp\..\COM1'; do
    expect_log devices "Cannot open \"$name\": not a regular file (it is a device)"
done
status=0
(cd "$WIN_DIR" && timeout 120 "$WINE64" kvadrel-stages.exe pixels COM1) >"$WORK/pixels.log" 2>&1 || status=$?
[ "$status" -eq 1 ] && grep -qF 'not a regular file (it is a device)' "$WORK/pixels.log" ||
    fail "kvadrel-stages.exe pixels COM1 ended with status $status: $(tail -n 3 "$WORK/pixels.log")"
echo "windows files test passed"
