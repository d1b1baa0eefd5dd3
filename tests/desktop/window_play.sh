#!/usr/bin/env bash
# The first stage played to its clear in the real window: each piece taken from the
# block menu and placed by hand at the anchor its hint records, so the last placement
# plays the clear animation. After every action the window must show what the replay
# of the same actions shows, and at the end the second stage must be on screen: the
# picture that starting it from the stage select screen gives, with its walls.
# Usage: window_play.sh KVADREL KVADREL_STAGES BMP_DIR
# Points are "X Y" pairs, split into two words on purpose.
# shellcheck disable=SC2046,SC2086,SC2119
source "$(dirname "$0")/../support/x11_session.sh"
source "$(dirname "$0")/../support/window_steps.sh"
need Xvfb xdpyinfo xdotool xwininfo xprop import compare convert awk
KVADREL=$1
STAGES_TOOL=$2

start_xvfb
make_game_dir "$3"
"$STAGES_TOOL" dump "$GAME_DIR/bmp/面データ.bmp" >"$WORK/stages.txt" || fail "cannot dump the stage file"

# The moves come from stage 1's hints; they must place every piece it gives.
stage_hints "$WORK/stages.txt" 1 >"$WORK/hints.txt"
pieces=$(stage_pieces "$WORK/stages.txt" 1)
steps=$(wc -l <"$WORK/hints.txt")
if [ "$pieces" -eq 0 ] || [ "$steps" -ne "$pieces" ]; then
    fail "stage 1 gives $pieces pieces but records $steps hint steps: no complete solution to play"
fi

{
    echo "move 200 200"
    while read -r piece gx gy; do
        echo "# piece $piece at ($gx, $gy)"
        echo "press left $(piece_point "$piece")"
        echo "move $(cell_point "$gx" "$gy")"
        echo "press left $(cell_point "$gx" "$gy")"
    done <"$WORK/hints.txt"
} >"$WORK/events.txt"
replay "$WORK/events.txt" "$WORK/shots"
last=$(($(shot_count "$WORK/shots") - 1))
last_shot=$(printf '%s/shots/%04d.bmp' "$WORK" "$last")

# The second stage started from the stage select screen, for the picture to expect.
cat >"$WORK/select.txt" <<EOF
press left $STAGE_SELECT_BUTTON
press left $(select_point 1)
press left $STAGE_SELECT_BUTTON
EOF
replay "$WORK/select.txt" "$WORK/select-shots"
second_stage="$WORK/select-shots/0003.bmp"

# The replay itself: the clear moved on to stage 2; the shot before the last
# placement still shows stage 1's walls, with all but one piece on them.
expect_field "$last_shot" "$(stage_field "$WORK/stages.txt" 2)" "the replay after the clear"
[ "$(compare -metric AE "$last_shot" "$second_stage" null: 2>&1)" = 0 ] ||
    fail "after the clear the replay does not show stage 2 as the stage select screen starts it"
before=$(printf '%s/shots/%04d.bmp' "$WORK" $((last - 1)))
expect_field "$before" "$(stage_field "$WORK/stages.txt" 1)" "the replay before the last placement"
[ "$(compare -metric AE "$before" "$WORK/shots/0000.bmp" null: 2>&1)" != 0 ] ||
    fail "the placements left no trace on the replay's field"

start_game
wait_game_window
expect_screen "$WID" "$WORK/shots/0000.bmp" "the first screen"
play_session "$WORK/events.txt" "$WORK/shots" 1
expect_screen "$WID" "$second_stage" "the screen after the clear"
expect_field "$WORK/screen.png" "$(stage_field "$WORK/stages.txt" 2)" "the window after the clear"

# The second stage is live: its first hint step works, as a fresh start allows.
if [ -n "$(stage_hints "$WORK/stages.txt" 2)" ]; then
    echo "press left $HINT_BUTTON" >"$WORK/hint.txt"
    cat "$WORK/events.txt" "$WORK/hint.txt" >"$WORK/events-hint.txt"
    replay "$WORK/events-hint.txt" "$WORK/shots-hint"
    act "$WID" press left $HINT_BUTTON
    expect_screen "$WID" "$(printf '%s/shots-hint/%04d.bmp' "$WORK" $((last + 1)))" "the first hint on stage 2"
    [ "$(compare -metric AE "$WORK/screen.png" "$second_stage" null: 2>&1)" != 0 ] ||
        fail "the hint button placed nothing on stage 2"
fi
echo "window play test passed: stage 1 cleared with $steps pieces, stage 2 on screen"
