#!/usr/bin/env bash
# kvadrel.exe --replay under Wine against the Linux build's replay, byte for byte: the
# documentation's sessions, a session through the title menu, the editor and the file
# items (saving into and opening from a folder with a Japanese name), and a long
# seeded random session. The stage files the sessions save must be equal as well, and
# kvadrel-stages.exe must pass its check of the shipped stage file, and its --help says
# that it searches without a SAT solver.
# Usage: windows_replay.sh ZIP KVADREL BMP_DIR DOCS_SHOTS_DIR RANDOM_EVENTS_PY
source "$(dirname "$0")/../support/x11_session.sh"
source "$(dirname "$0")/../support/windows_session.sh"
source "$(dirname "$0")/../support/window_steps.sh"
need_wine
need python3 cmp
KVADREL=$2
start_wine
unpack_zip "$1"
make_game_dir "$3"

# compare NAME EVENTS: both replays of EVENTS, each in its own game folder.
compare() {
    local name=$1 events=$2
    mkdir -p "$GAME_DIR/ステージ" "$WIN_DIR/ステージ"
    (cd "$GAME_DIR" && "$KVADREL" --replay "$events" --shots "$WORK/linux-$name") >"$WORK/linux-$name.log" 2>&1 ||
        fail "$name: the Linux replay failed: $(tail -n 3 "$WORK/linux-$name.log")"
    cp "$events" "$WIN_DIR/events.txt"
    win_run "$WIN_DIR" kvadrel.exe --replay events.txt --shots "シ ョット/$name" >"$WORK/windows-$name.log" 2>&1 ||
        fail "$name: the Windows replay failed: $(tail -n 3 "$WORK/windows-$name.log")"
    local shots
    shots=$(find "$WORK/linux-$name" -name '*.bmp' | wc -l)
    [ "$shots" -gt 1 ] || fail "$name: the Linux replay wrote $shots shots"
    diff -r "$WORK/linux-$name" "$WIN_DIR/シ ョット/$name" >"$WORK/diff-$name.txt" ||
        fail "$name: the shots differ: $(head -n 5 "$WORK/diff-$name.txt")"
    diff -r "$GAME_DIR/ステージ" "$WIN_DIR/ステージ" >"$WORK/diff-saved-$name.txt" ||
        fail "$name: the saved stage files differ: $(head -n 5 "$WORK/diff-saved-$name.txt")"
    echo "$name: $shots shots equal"
}

for events in "$4"/*.events; do
    compare "$(basename "$events" .events)" "$events"
done

# The editor's new stage written into slot 5, saved as a new file in a folder with a
# Japanese name (the extension added by nobody: the path has it), a save into a folder
# that does not exist (the error box), then the saved file opened and played.
{
    cat "$4/editor.events"
    echo "press left $UPPER_EDITOR_BUTTON"
    echo "press left $(select_point 4)"
    echo "press left $LOWER_EDITOR_BUTTON"
    echo "press left $TITLE_BUTTON"
    echo "move $(title_point 4)"
    echo "save ステージ/新しい面.bmp"
    echo "press left $(title_point 4)"
    echo "save 無い/面.bmp"
    echo "press left $(title_point 4)"
    echo "open ステージ/新しい面.bmp"
    echo "move $(title_point 3)"
    echo "press left $(title_point 3)"
    echo "press left $STAGE_SELECT_BUTTON"
    echo "press left $(select_point 4)"
    echo "dblclick $(select_point 4)"
    echo "press left $HINT_BUTTON"
} >"$WORK/editor-save-open.events"
compare editor-save-open "$WORK/editor-save-open.events"
[ -s "$WIN_DIR/ステージ/新しい面.bmp" ] || fail "the session saved no stage file"
grep -q "無い" "$WORK/windows-editor-save-open.log" ||
    fail "saving into a missing folder reported nothing: $(cat "$WORK/windows-editor-save-open.log")"
cmp -s "$WIN_DIR/ステージ/新しい面.bmp" "$3/面データ.bmp" &&
    fail "the saved stage file holds no new stage"

python3 "$5" 2024 3000 ステージ/新しい面.bmp >"$WORK/random.events"
compare random "$WORK/random.events"

# The shipped stage file passes the stage tool's check.
win_run "$WIN_DIR" kvadrel-stages.exe check "bmp/面データ.bmp" >"$WORK/check.log" 2>&1 ||
    fail "kvadrel-stages.exe check failed on the shipped stage file: $(tail -n 5 "$WORK/check.log")"
# An art file missing: the replay ends with status 1 and the reason on standard error.
mv "$WIN_DIR/bmp/タイトル.bmp" "$WORK/title.bmp"
status=0
win_run "$WIN_DIR" kvadrel.exe --replay events.txt --no-shots >"$WORK/start-failure.log" 2>&1 || status=$?
mv "$WORK/title.bmp" "$WIN_DIR/bmp/タイトル.bmp"
[ "$status" -eq 1 ] || fail "a start-up failure ended with status $status, expected 1"
grep -q "^kvadrel: .*タイトル.bmp" "$WORK/start-failure.log" ||
    fail "a start-up failure gave no reason: $(head -c 1000 "$WORK/start-failure.log")"
# It has no SAT solver, and says so.
win_run "$WIN_DIR" kvadrel-stages.exe --help >"$WORK/help.log" 2>&1 ||
    fail "kvadrel-stages.exe --help failed: $(tail -n 5 "$WORK/help.log")"
grep -q "This build has no SAT solver" "$WORK/help.log" ||
    fail "kvadrel-stages.exe --help does not say that it searches alone"
echo "windows replay test passed"
