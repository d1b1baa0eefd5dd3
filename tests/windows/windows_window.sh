#!/usr/bin/env bash
# kvadrel.exe's real window under Wine and Xvfb: its caption, its client size and place,
# the first frame equal to the replay's first shot, stage 1 played to its clear with
# xdotool, a double click on the stage select screen, and a stage file opened from and
# saved into a folder with a Japanese name through Wine's file dialogs; every picture
# equal to the Linux build's replay of the same actions, then the title menu's quit.
# Without a window manager Wine draws no frame: the X window found is the client area.
# Usage: windows_window.sh ZIP KVADREL KVADREL_STAGES BMP_DIR
# Points are "X Y" pairs, split into two words on purpose.
# shellcheck disable=SC2046,SC2086
source "$(dirname "$0")/../support/x11_session.sh"
source "$(dirname "$0")/../support/windows_session.sh"
source "$(dirname "$0")/../support/window_steps.sh"
need_wine
need Xvfb xdpyinfo xdotool xwininfo xprop import compare convert awk cmp
KVADREL=$2
STAGES_TOOL=$3
BMP=$4

start_xvfb
start_wine
unpack_zip "$1"
make_game_dir "$BMP"
"$KVADREL" --help >/dev/null || fail "the Linux build does not run"

game_window() {
    xdotool search --onlyvisible --name '^Kvadrel$' 2>/dev/null | head -n 1
}

# Wine's dialogs take a Windows path typed into their file name field. On a loaded
# machine a key can get lost while xdotool maps the Japanese letters (it binds a key
# for each just while it types it), so the letters go slowly, and the field is
# cleared and the path typed again until the dialog closes.
answer_file_dialog() {
    local verb=${1%% *} path=${1#* } zid attempt id
    zid=$(dialog_window)
    local title="Open stage file"
    [ "$verb" = save ] && title="Save stage file"
    xprop -id "$zid" WM_NAME | grep -qF "\"$title\"" || fail "$verb: not the \"$title\" dialog: $(xprop -id "$zid" WM_NAME)"
    for attempt in 1 2 3 4 5; do
        xdotool windowfocus --sync "$zid"
        sleep 1  # a loaded machine maps the dialog before its fields take keys
        if [ "$path" = cancel ]; then
            xdotool key Escape
        else
            xdotool key Home shift+End BackSpace
            xdotool type --delay 100 "Z:${path//\//\\}"
            xdotool key Return
        fi
        wait_for 8 window_unmapped "$zid" && wait_for 10 no_other_windows && return 0
        import -window "$zid" "png:$WORK/dialog-$attempt.png" 2>/dev/null
        # Wine's own complaint about the name typed, if any: closed, then typed again.
        for id in $(other_windows); do
            [ "$id" = "$zid" ] || xdotool key --window "$id" Return 2>/dev/null
        done
    done
    fail "$verb: the dialog did not close (see $WORK/dialog-*.png)"
}

# The moves of stage 1 from its hints, as window_play.sh makes them.
STAGES_TXT=$WORK/stages.txt
FOLDER="$WORK/置き場"
mkdir -p "$FOLDER"
cp "$BMP/面データ.bmp" "$FOLDER/ステージ.bmp"

# session SAVE_NAME: the actions, with the file the save item writes.
session() {
    echo "move 200 200"
    # stage 1's first moves from the select screen and back (a double click starts it)
    echo "press left $STAGE_SELECT_BUTTON"
    echo "move $(select_point 0)"
    echo "press left $(select_point 1)"
    echo "dblclick $(select_point 0)"
    echo "press left $TITLE_BUTTON"
    echo "move $(title_point 3)"
    echo "open $FOLDER/ステージ.bmp"
    echo "press left $(title_point 3)"
    echo "press left $TITLE_BUTTON"
    echo "move $(title_point 4)"
    echo "save $FOLDER/$1"
    echo "press left $(title_point 4)"
    echo "move $(title_point 1)"
    echo "press left $(title_point 1)"
    cat "$WORK/stage1.events"
}
"$STAGES_TOOL" dump "$GAME_DIR/bmp/面データ.bmp" >"$STAGES_TXT" || fail "cannot dump the stage file"
stage_hints "$STAGES_TXT" 1 >"$WORK/hints.txt"
[ -s "$WORK/hints.txt" ] || fail "stage 1 records no hints to play"
while read -r piece gx gy; do
    echo "press left $(piece_point "$piece")"
    echo "move $(cell_point "$gx" "$gy")"
    echo "press left $(cell_point "$gx" "$gy")"
done <"$WORK/hints.txt" >"$WORK/stage1.events"
session linux.bmp >"$WORK/linux.events"
session 窓.bmp >"$WORK/window.events"
replay "$WORK/linux.events" "$WORK/shots"
last=$(($(shot_count "$WORK/shots") - 1))
expect_field "$(printf '%s/shots/%04d.bmp' "$WORK" "$last")" "$(stage_field "$STAGES_TXT" 2)" \
    "the replay after the clear"

start_windows_game "$WIN_DIR"
wait_game_window

[ "$(xprop -id "$WID" WM_NAME)" = 'WM_NAME(STRING) = "Kvadrel"' ] || fail "caption: $(xprop -id "$WID" WM_NAME)"
info=$(xwininfo -id "$WID")
width=$(awk '/^  Width:/ { print $2 }' <<<"$info")
height=$(awk '/^  Height:/ { print $2 }' <<<"$info")
left=$(awk '/Absolute upper-left X:/ { print $4 }' <<<"$info")
top=$(awk '/Absolute upper-left Y:/ { print $4 }' <<<"$info")
[ "$width x $height" = "639 x 390" ] || fail "the client area is $width x $height"
# The window's outer corner at (196, 117): the client lies right of and below it by
# the frame Wine would draw, a few pixels and a caption's height.
[ "$left" -ge 196 ] && [ "$left" -lt 216 ] && [ "$top" -ge 117 ] && [ "$top" -lt 167 ] ||
    fail "the client area is at ($left, $top), not just inside (196, 117)"

expect_screen "$WID" "$WORK/shots/0000.bmp" "the first frame"
play_session "$WORK/window.events" "$WORK/shots" 1
expect_field "$WORK/screen.png" "$(stage_field "$STAGES_TXT" 2)" "the window after the clear"
[ -s "$FOLDER/窓.bmp" ] || fail "the save dialog wrote no file"
cmp -s "$FOLDER/窓.bmp" "$FOLDER/linux.bmp" || fail "the window saved another file than the replay"

act "$WID" press left $TITLE_BUTTON
act "$WID" move $(title_point 5)
act "$WID" press left $(title_point 5)
wait_exit
echo "windows window test passed: stage 1 cleared, stage file opened and saved in $FOLDER"
