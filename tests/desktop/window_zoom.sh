#!/usr/bin/env bash
# Whole-number zoom in the real window under Xvfb: for each screen (and --zoom), the
# window's place and size (without --zoom: the largest whole zoom whose window fits in
# four fifths of the screen, so 1278 x 780 on 1920 x 1080) and its first picture; where zoomed, also after every
# pointer action done at zoomed coordinates, the replay's picture of the same actions
# scaled by the zoom, pixel for pixel (unzoomed, window_e2e and window_play do that). The
# actions include pointer moves to both sides of a cell's edge with a piece in hand,
# so a pointer position mapped to a neighbouring game pixel shows. Wrong --zoom values
# are refused before any window opens.
# Usage: window_zoom.sh KVADREL KVADREL_STAGES BMP_DIR
# shellcheck disable=SC2046,SC2086
source "$(dirname "$0")/../support/x11_session.sh"
source "$(dirname "$0")/../support/window_steps.sh"
need Xvfb xdpyinfo xdotool xwininfo xprop import compare convert awk
KVADREL=$1
STAGES_TOOL=$2

make_game_dir "$3"

for value in 0 9 -1 2.5 x '' ' 2' 02x; do
    status=0
    "$KVADREL" --zoom "$value" >"$WORK/out.txt" 2>"$WORK/err.txt" || status=$?
    [ "$status" -eq 2 ] || fail "--zoom \"$value\": exit status $status, expected 2"
    grep -q -- '--zoom takes one whole number from 1 to 8' "$WORK/err.txt" ||
        fail "--zoom \"$value\": no word on what --zoom takes: $(cat "$WORK/err.txt")"
done
for args in "--zoom" "--zoom 2 --zoom 2" "--zoom 2 --help"; do
    status=0
    "$KVADREL" $args >/dev/null 2>"$WORK/err.txt" || status=$?
    [ "$status" -eq 2 ] || fail "\"$args\": exit status $status, expected 2"
done
"$KVADREL" --help | grep -q -- '--zoom N' || fail "--help does not name --zoom"

"$STAGES_TOOL" dump "$GAME_DIR/bmp/面データ.bmp" >"$WORK/stages.txt" || fail "cannot dump the stage file"
stage_hints "$WORK/stages.txt" 1 | head -n 3 >"$WORK/hints.txt"
[ "$(wc -l <"$WORK/hints.txt")" -eq 3 ] || fail "stage 1 records fewer than three hint steps"

# Client coordinates, as the replay reads them.
{
    echo "move 300 205"
    echo "move $TITLE_BUTTON"
    echo "press left $TITLE_BUTTON"
    echo "move $(title_point 1)"
    echo "press left $(title_point 1)"
    while read -r piece gx gy; do
        left=$((26 * (gx - 1))) top=$((26 * (gy - 1)))
        echo "press left $(piece_point "$piece")"
        # The last pixel before the anchor's cell, then the cell's first pixel.
        echo "move $((left - 1)) $((top - 1))"
        echo "move $left $top"
        echo "press left $left $top"
    done <"$WORK/hints.txt"
    echo "move $((left + 25)) $((top + 25))"
    echo "press right $((left + 25)) $((top + 25))"
    echo "move $STAGE_SELECT_BUTTON"
    echo "press left $STAGE_SELECT_BUTTON"
    echo "move $(select_point 7)"
    echo "dblclick $(select_point 7)"
} >"$WORK/events.txt"
replay "$WORK/events.txt" "$WORK/shots"

# SCREEN --zoom VALUE (- for none), EXPECTED_ZOOM, play|first (the first screen only)
while read -r screen value zoom extent; do
    GAME_ARGS=()
    [ "$value" != - ] && GAME_ARGS=(--zoom "$value")
    what="a ${screen%x24} screen${GAME_ARGS[*]:+ with ${GAME_ARGS[*]}}"
    XVFB_SCREEN=$screen
    ZOOM=$zoom
    start_xvfb
    start_game
    wait_game_window
    geometry=$(xwininfo -id "$WID")
    for expected in "Absolute upper-left X:  $((196 * zoom))" "Absolute upper-left Y:  $((117 * zoom))" \
        "Width: $((639 * zoom))" "Height: $((390 * zoom))"; do
        grep -qF "$expected" <<<"$geometry" || fail "$what: expected \"$expected\" in: $geometry"
    done
    hints=$(xprop -id "$WID" WM_NORMAL_HINTS)
    size="$((639 * zoom)) by $((390 * zoom))"
    grep -q "minimum size: $size" <<<"$hints" && grep -q "maximum size: $size" <<<"$hints" ||
        fail "$what: the window can be resized: $hints"
    expect_screen "$WID" "$WORK/shots/0000.bmp" "$what: the first screen"
    [ "$extent" = play ] && play_and_compare "$WORK/events.txt" "$WORK/shots" 1
    stop_xvfb
    echo "$what: a $((639 * zoom)) x $((390 * zoom)) window at ($((196 * zoom)), $((117 * zoom))), pictures as the replay's at ${zoom}x ($extent)"
done <<'EOF_CASES'
1920x1080x24 - 2 play
2560x1440x24 - 2 first
3840x2160x24 - 4 first
1366x768x24 - 1 first
1920x1080x24 1 1 first
3840x2160x24 3 3 play
EOF_CASES
echo "window zoom test passed"
