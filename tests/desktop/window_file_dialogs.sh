#!/usr/bin/env bash
# The title menu's open and save items with the real zenity: names with spaces,
# quotes and non-ASCII letters, ".bmp" added to a bare name, cancel, the game window
# deaf to the pointer but still drawn while a dialog is up, and the error box when
# no dialog program is installed.
# Usage: window_file_dialogs.sh KVADREL BMP_DIR
source "$(dirname "$0")/../support/x11_session.sh"
need Xvfb xdpyinfo xdotool xwininfo xprop import compare convert cmp zenity
KVADREL=$1

start_xvfb
make_game_dir "$2"
# Another stage file: the same stages moved one column on, so stage 1 differs.
OTHER="$GAME_DIR/other stages é.bmp"
convert "$GAME_DIR/bmp/面データ.bmp" -roll +1+0 -type TrueColor "BMP3:$OTHER" || fail "cannot make $OTHER"
SAVED_NAME="$GAME_DIR/saved 'stage' \"é\""  # typed without an extension

# The expected pictures: the same steps with the dialogs' answers given in advance.
cat >"$WORK/events.txt" <<EOF
move 595 360
press left 595 360
move 318 277
save $WORK/replay-saved.bmp
press left 318 277
press left 318 277
move 318 244
open $OTHER
press left 318 244
EOF
replay "$WORK/events.txt" "$WORK/shots"
shot() { printf '%s/shots/%04d.bmp' "$WORK" "$1"; }

start_game
wait_game_window
expect_screen "$WID" "$(shot 0)" "the first screen"
for n in 1 2 3; do
    act "$WID" $(sed -n "${n}p" "$WORK/events.txt")
    expect_screen "$WID" "$(shot "$n")" "step $n"
done

# Save: the dialog is up; the game window ignores the pointer and still redraws.
act "$WID" press left 318 277
zid=$(dialog_window)
xprop -id "$zid" _NET_WM_NAME WM_NAME 2>/dev/null | grep -qF '"Save stage file"' ||
    fail "the save dialog is not titled: $(xprop -id "$zid" _NET_WM_NAME WM_NAME 2>&1)"
xdotool windowmove "$zid" 0 520  # uncover the game window: it must draw itself
act "$WID" move 318 211          # over the edit item: no highlight may follow
act "$WID" press left 318 211    # nor may edit start
expect_screen "$WID" "$(shot 4)" "the title while the save dialog is open"
xdotool windowfocus --sync "$zid"
sleep 1  # a loaded machine maps the dialog before its name field takes keys
xdotool type --delay 20 "$SAVED_NAME"
answer_dialog "$zid" Return
wait_for 20 test -f "$SAVED_NAME.bmp" || fail "nothing saved as \"$SAVED_NAME.bmp\": $(ls "$GAME_DIR")"
cmp -s "$SAVED_NAME.bmp" "$WORK/replay-saved.bmp" || fail "the saved stage file differs from the replay's"
expect_screen "$WID" "$(shot 4)" "the title after saving"

# Save again, cancelled: nothing changes.
act "$WID" press left 318 277
answer_dialog "$(dialog_window)" Escape
expect_screen "$WID" "$(shot 5)" "the title after a cancelled save"

# Open the other stage file by typing its path.
act "$WID" move 318 244
expect_screen "$WID" "$(shot 6)" "the open item highlighted"
act "$WID" press left 318 244
zid=$(dialog_window)
xprop -id "$zid" _NET_WM_NAME WM_NAME 2>/dev/null | grep -qF '"Open stage file"' ||
    fail "the open dialog is not titled: $(xprop -id "$zid" _NET_WM_NAME WM_NAME 2>&1)"
xdotool windowfocus --sync "$zid"
sleep 1  # a loaded machine maps the dialog before its fields take keys
xdotool key ctrl+l
xdotool type --delay 20 "$OTHER"
answer_dialog "$zid" Return
expect_screen "$WID" "$(shot 7)" "the first stage of the opened file"
act "$WID" press left 595 360
act "$WID" move 318 310
act "$WID" press left 318 310  # quit
wait_exit || fail "the quit item ended the game with status $?"

# No dialog program at all: an error box, and the game goes on.
start_game PATH=/nonexistent
wait_game_window
act "$WID" press left 595 360
act "$WID" move 318 277
act "$WID" press left 318 277
close_message_box "$(dialog_window)"
expect_screen "$WID" "$(shot 4)" "the title after the error box"
act "$WID" press left 318 310  # quit
wait_exit || fail "the quit item ended the game with status $?"
echo "file dialog test passed"
