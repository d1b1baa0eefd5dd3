#!/usr/bin/env bash
# Start-up with an art file missing, the stage file missing, or no "bmp" folder at
# all: one error box (a window of its own), the game window never shown, and exit
# status 0 once the box is closed.
# Usage: window_startup_failure.sh KVADREL BMP_DIR
source "$(dirname "$0")/x11_session.sh"
need Xvfb xdpyinfo xdotool xwininfo xprop
KVADREL=$1

start_xvfb

for missing in タイトル 面データ bmp-folder; do
    rm -rf "$WORK/game"
    make_game_dir "$2"
    if [ "$missing" = bmp-folder ]; then
        rm -rf "$GAME_DIR/bmp"
    else
        rm "$GAME_DIR/bmp/$missing.bmp"
    fi
    WID=""
    # No installed copy may stand in for the missing art.
    start_game XDG_DATA_DIRS="$WORK/no-data"
    wait_for 60 has_other_windows || fail "$missing: no message box appeared: $(cat "$WORK/game.log")"
    boxes=$(other_windows)
    [ "$(wc -w <<<"$boxes")" -eq 1 ] || fail "$missing: expected one message box, found: $boxes"
    [ -z "$(game_window)" ] || fail "$missing: the game window was shown"
    xdotool key --window "$boxes" Return 2>/dev/null
    wait_exit
    status=$?
    [ "$status" -eq 0 ] || fail "$missing: exit status $status after the error box"
    [ -z "$(other_windows)" ] || fail "$missing: a window stayed after the game ended"
done
echo "start-up failure test passed"
