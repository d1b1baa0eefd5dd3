#!/usr/bin/env bash
# WM_DPICHANGED under Wine: the game's window, opened at zoom 1 on a 96 DPI screen, told
# that its screen is now 192 DPI takes zoom 2 (a client area of 1278 x 780 showing the
# replay's picture with each pixel doubled, the pointer mapped at that zoom); told 96
# again, it is back at 639 x 390.
# Usage: windows_dpi.sh ZIP KVADREL BMP_DIR WINDOWS_POST_DPI_C
# Points are "X Y" pairs, split into two words on purpose.
# shellcheck disable=SC2046,SC2086
# A screen that holds the window at zoom 2 where it stands.
XVFB_SCREEN=2048x1536x24
source "$(dirname "$0")/../support/x11_session.sh"
source "$(dirname "$0")/../support/windows_session.sh"
source "$(dirname "$0")/../support/window_steps.sh"
need_wine
need Xvfb xdpyinfo xdotool xwininfo import compare convert x86_64-w64-mingw32-gcc-posix
KVADREL=$2

x86_64-w64-mingw32-gcc-posix -O1 -Wall -o "$WORK/post_dpi.exe" "$4" || fail "cannot build the DPI messenger"
start_xvfb
start_wine
unpack_zip "$1"
make_game_dir "$3"
{
    echo "press left $TITLE_BUTTON"
    echo "move $(title_point 1)"
    echo "move $(title_point 2)"
    echo "move $(title_point 3)"
} >"$WORK/hover.events"
replay "$WORK/hover.events" "$WORK/shots"

game_window() {
    xdotool search --onlyvisible --name '^Kvadrel$' 2>/dev/null | head -n 1
}
client_size() {
    xwininfo -id "$WID" | awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print w "x" h }'
}
size_is() { [ "$(client_size)" = "$1" ]; }
post_dpi() {
    (cd "$WORK" && "$WINE64" post_dpi.exe "$1") || fail "cannot post WM_DPICHANGED $1"
}

start_windows_game "$WIN_DIR" --zoom 1
wait_game_window
size_is 639x390 || fail "at 96 DPI the client area is $(client_size)"
expect_screen "$WID" "$WORK/shots/0000.bmp" "the first frame at zoom 1"
act "$WID" press left $TITLE_BUTTON
expect_screen "$WID" "$WORK/shots/0001.bmp" "the title menu at zoom 1"

post_dpi 192
wait_for 20 size_is 1278x780 || fail "at 192 DPI the client area is $(client_size), not 1278x780"
ZOOM=2
expect_screen "$WID" "$WORK/shots/0001.bmp" "the title menu at zoom 2"
act "$WID" move $(title_point 1)
expect_screen "$WID" "$WORK/shots/0002.bmp" "a hover at zoom 2"
act "$WID" move $(title_point 2)
expect_screen "$WID" "$WORK/shots/0003.bmp" "a second hover at zoom 2"

post_dpi 96
ZOOM=1
wait_for 20 size_is 639x390 || fail "back at 96 DPI the client area is $(client_size), not 639x390"
expect_screen "$WID" "$WORK/shots/0003.bmp" "the title menu back at zoom 1"
act "$WID" move $(title_point 3)
expect_screen "$WID" "$WORK/shots/0004.bmp" "a hover back at zoom 1"
act "$WID" press left $(title_point 5)
wait_exit || fail "the game ended with status $?: $(cat "$WORK/game.log")"
echo "windows DPI test passed"
