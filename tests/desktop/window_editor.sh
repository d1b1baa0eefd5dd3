#!/usr/bin/env bash
# The real window with the mouse alone: the stage select screen starts each of the
# thirty stages; the title menu leads into the editor, where a new stage is built,
# its solution recorded and written into a slot, then played to its clear with the
# help of its hints; the title menu saves the stage file through the real file
# dialog, and a fresh game opens that file again and finds the new stage in its slot.
# After every action the window must show what the replay of the same actions shows.
# Usage: window_editor.sh KVADREL KVADREL_STAGES BMP_DIR
# Points are "X Y" pairs, split into two words on purpose.
# shellcheck disable=SC2046,SC2086,SC2119
source "$(dirname "$0")/../support/x11_session.sh"
source "$(dirname "$0")/../support/window_steps.sh"
need Xvfb xdpyinfo xdotool xwininfo xprop import compare convert awk zenity
KVADREL=$1
STAGES_TOOL=$2

start_xvfb
make_game_dir "$3"
"$STAGES_TOOL" dump "$GAME_DIR/bmp/面データ.bmp" >"$WORK/stages.txt" || fail "cannot dump the stage file"
SAVED="$WORK/new stages.bmp"
SLOT=7 # stage index the new stage replaces: stage 8 in the dump

# The new stage: J (piece 0) at (6, 6), L (2) at (7, 5) and I (17) at (6, 7) fill the
# block of columns 5..8, rows 5..7; an O (18) stands apart at (10, 10). On the way a T
# is laid and removed and the O is laid a row too low and moved. Recorded in the
# order O, J, L, I, which is also the order of its hints.
NEW_STAGE=$(
    echo "stage $((SLOT + 1))"
    for gy in $(seq 2 14); do
        for gx in $(seq 2 13); do
            if [ "$gx" -ge 5 ] && [ "$gx" -le 8 ] && [ "$gy" -ge 5 ] && [ "$gy" -le 7 ]; then
                printf .
            elif [ "$gx" -ge 10 ] && [ "$gx" -le 11 ] && [ "$gy" -ge 10 ] && [ "$gy" -le 11 ]; then
                printf .
            else
                printf '#'
            fi
        done
        echo
    done
    echo "stock 1 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 1"
    printf 'hint %s\n' "18 10 10" "0 6 6" "2 7 5" "17 6 7"
)
NEW_FIELD=$(sed -n '2,14p' <<<"$NEW_STAGE")

# place P GX GY: take piece P from the block menu and lay it at its anchor.
place() {
    echo "press left $(piece_point "$1")"
    echo "move $(cell_point "$2" "$3")"
    echo "press left $(cell_point "$2" "$3")"
}

# Shot numbers worth a closer look, as "SHOT STAGE_NUMBER" (the field the shot shows).
: >"$WORK/fields.txt"
n=0
{
    echo "# the stage select screen: even stages by the button, odd ones by a double click"
    for s in $(seq 0 29); do
        echo "press left $STAGE_SELECT_BUTTON"
        echo "move $(select_point "$s")"
        if [ $((s % 2)) -eq 0 ]; then
            echo "press left $(select_point "$s")"
            echo "press left $STAGE_SELECT_BUTTON"
            n=$((n + 4))
        else
            echo "dblclick $(select_point "$s")"
            n=$((n + 3))
        fi
        echo "$n $((s + 1))" >>"$WORK/fields.txt"
    done

    echo "# the title menu: each item highlighted, a gap, beside the column, then edit"
    echo "press left $TITLE_BUTTON"
    for i in 1 2 3 4 5; do echo "move $(title_point "$i")"; done
    echo "move 318 195"
    echo "move 270 211"
    echo "move $(title_point 2)"
    echo "press left $(title_point 2)"

    echo "# finishing an empty build only brings the editor's message"
    echo "#@ message box Kvadrel エディットモード"
    echo "press left $LOWER_EDITOR_BUTTON"

    echo "# a T laid, dropped from the hand and removed with right presses"
    place 8 10 4
    echo "press right $(cell_point 10 4)"
    echo "press right $(cell_point 10 4)"
    echo "# the O laid a row too low, picked up again and moved"
    place 18 10 11
    echo "press right $(cell_point 10 11)"
    echo "press left $(cell_point 11 12)"
    echo "move $(cell_point 10 10)"
    echo "press left $(cell_point 10 10)"
    place 0 6 6
    place 2 7 5
    place 17 6 7
    echo "press left $LOWER_EDITOR_BUTTON"

    echo "# recording: two pieces, taken back, then all four in the order of play"
    echo "press left $(cell_point 11 11)"
    echo "press left $(cell_point 5 5)"
    echo "press left $LOWER_EDITOR_BUTTON"
    echo "press left $(cell_point 11 11)"
    echo "press left $(cell_point 5 6)"
    echo "press left $(cell_point 8 6)"
    echo "press left $(cell_point 8 7)"
    echo "press left $UPPER_EDITOR_BUTTON"

    echo "# the slot, then the write button starts the new stage"
    echo "move $(select_point "$SLOT")"
    echo "press left $(select_point "$SLOT")"
    echo "press left $LOWER_EDITOR_BUTTON"
} >"$WORK/events.txt"
n=$(grep -cE '^(move|press|dblclick)' "$WORK/events.txt")
echo "$n $((SLOT + 1)) new" >>"$WORK/fields.txt"
{
    echo "# three hints, then the last piece by hand: the clear moves on to the next stage"
    for i in 1 2 3; do echo "press left $HINT_BUTTON"; done
    place 17 6 7
    echo "# the stage file saved through the title menu"
    echo "press left $TITLE_BUTTON"
    echo "move $(title_point 4)"
    echo "save $SAVED"
    echo "press left $(title_point 4)"
} >>"$WORK/events.txt"
n=$((n + 6))
echo "$n $((SLOT + 2))" >>"$WORK/fields.txt"

# A second game on the committed stage file: it opens the saved file and starts the
# new stage from the select screen, then its four hints lay its solution.
cat >"$WORK/events2.txt" <<EOF
press left $TITLE_BUTTON
move $(title_point 3)
open $SAVED
press left $(title_point 3)
press left $STAGE_SELECT_BUTTON
move $(select_point "$SLOT")
press left $(select_point "$SLOT")
press left $STAGE_SELECT_BUTTON
press left $HINT_BUTTON
press left $HINT_BUTTON
press left $HINT_BUTTON
press left $HINT_BUTTON
EOF

replay "$WORK/events.txt" "$WORK/shots"
[ -f "$SAVED" ] || fail "the replay saved nothing"
replay "$WORK/events2.txt" "$WORK/shots2"
mv "$SAVED" "$WORK/replay-saved.bmp" # the window's game saves there again
shot() { printf '%s/%04d.bmp' "$1" "$2"; }

# The replay shows the stages it started, the new one with the walls it was built with.
while read -r at stage new; do
    if [ -n "$new" ]; then
        expect_field "$(shot "$WORK/shots" "$at")" "$NEW_FIELD" "the new stage after writing (shot $at)"
    else
        expect_field "$(shot "$WORK/shots" "$at")" "$(stage_field "$WORK/stages.txt" "$stage")" \
            "stage $stage started (shot $at)"
    fi
done <"$WORK/fields.txt"
expect_field "$(shot "$WORK/shots2" 7)" "$NEW_FIELD" "the new stage from the opened file"
[ "$(compare -metric AE "$(shot "$WORK/shots2" 7)" "$(shot "$WORK/shots2" 11)" null: 2>&1)" != 0 ] ||
    fail "the hints of the opened stage placed nothing"

start_game
wait_game_window
expect_screen "$WID" "$WORK/shots/0000.bmp" "the first screen"
play_session "$WORK/events.txt" "$WORK/shots" 1
act "$WID" move $(title_point 5)
act "$WID" press left $(title_point 5)
wait_exit || fail "the quit item ended the game with status $?"

# The file holds the new stage in its slot and every other stage as it was.
[ -f "$SAVED" ] || fail "nothing saved as \"$SAVED\": $(ls "$WORK")"
cmp -s "$SAVED" "$WORK/replay-saved.bmp" || fail "the saved stage file differs from the replay's"
"$STAGES_TOOL" dump "$SAVED" >"$WORK/saved.txt" || fail "cannot dump the saved stage file"
for s in $(seq 1 30); do
    if [ "$s" -eq $((SLOT + 1)) ]; then
        expected=$NEW_STAGE
    else
        expected=$(stage_block "$WORK/stages.txt" "$s")
    fi
    [ "$(stage_block "$WORK/saved.txt" "$s")" = "$expected" ] ||
        fail "stage $s of the saved file: expected
$expected
found
$(stage_block "$WORK/saved.txt" "$s")"
done

start_game
wait_game_window
expect_screen "$WID" "$WORK/shots2/0000.bmp" "the first screen of the second game"
play_session "$WORK/events2.txt" "$WORK/shots2" 1
act "$WID" press left $TITLE_BUTTON
act "$WID" move $(title_point 5)
act "$WID" press left $(title_point 5)
wait_exit || fail "the quit item ended the second game with status $?"
echo "window editor test passed"
