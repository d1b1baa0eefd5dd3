#!/usr/bin/env bash
# The real window under Xvfb: its place, size, caption and icon, and, after every
# pointer action done with xdotool, the same pixels as the replay of those actions.
# Usage: window_e2e.sh KVADREL BMP_DIR CLOSE_HELPER EXPECT_ICON(0|1)
source "$(dirname "$0")/../support/x11_session.sh"
need Xvfb xdpyinfo xdotool xwininfo xprop import compare
KVADREL=$1
CLOSE_WINDOW=$3
EXPECT_ICON=$4

start_xvfb
make_game_dir "$2"

# Client coordinates: the block menu lies at (380, 0); the title menu items at
# x 277..359, play y 166..191, edit 199..224.
cat >"$WORK/events.txt" <<'EOF'
move 300 205
move 595 360
# the title button: the title screen
press left 595 360
move 318 211
move 318 178
# play: the game screen again
press left 318 178
move 595 312
# the stage select button, a cell, then a double click starts that stage
press left 595 312
move 130 100
dblclick 130 100
move 120 120
press right 120 120
press middle 120 120
EOF
replay "$WORK/events.txt" "$WORK/shots"

start_game
wait_game_window

geometry=$(xwininfo -id "$WID")
for expected in 'Absolute upper-left X:  196' 'Absolute upper-left Y:  117' 'Width: 639' 'Height: 390'; do
    grep -qF "$expected" <<<"$geometry" || fail "window geometry: expected \"$expected\" in: $geometry"
done
xprop -id "$WID" WM_NAME | grep -qx 'WM_NAME(STRING) = "Kvadrel"' || fail "caption: $(xprop -id "$WID" WM_NAME)"
xprop -id "$WID" _NET_WM_NAME | grep -q '= "Kvadrel"$' || fail "caption: $(xprop -id "$WID" _NET_WM_NAME)"
hints=$(xprop -id "$WID" WM_NORMAL_HINTS)
grep -q 'minimum size: 639 by 390' <<<"$hints" && grep -q 'maximum size: 639 by 390' <<<"$hints" ||
    fail "the window can be resized: $hints"
if [ "$EXPECT_ICON" = 1 ]; then
    xprop -id "$WID" _NET_WM_ICON | grep -q 'Icon (32 x 32)' || fail "no 32 x 32 icon"
fi

expect_screen "$WID" "$WORK/shots/0000.bmp" "the first screen"
play_and_compare "$WORK/events.txt" "$WORK/shots" 1

# The close button ends the program at once with status 0.
"$CLOSE_WINDOW" "$WID" || fail "could not ask the window to close"
wait_exit
status=$?
[ "$status" -eq 0 ] || fail "closing the window ended the game with status $status"
echo "window test passed"
