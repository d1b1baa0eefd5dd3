#!/usr/bin/env bash
# Start-up with an art file missing, the stage file missing, or no "bmp" folder at
# all (also with a 128 KiB XDG_DATA_DIRS of folders without art): one error box (a
# window of its own), the game window never shown, the reason on standard error, and
# exit status 1 once the box is closed.
# Usage: window_startup_failure.sh KVADREL BMP_DIR
source "$(dirname "$0")/../support/x11_session.sh"
need Xvfb xdpyinfo xdotool xwininfo xprop
KVADREL=$1

# Folders that do not exist, each named three times; one environment string holds at
# most 128 KiB, name and all.
huge_xdg=""
for ((i = 0; ${#huge_xdg} < 130000; ++i)); do huge_xdg+="/no-data/$i:/no-data/$i/:/no-data/$i/.:"; done
huge_xdg=${huge_xdg:0:130000}
huge_xdg=${huge_xdg%:*}

start_xvfb

for missing in タイトル 面データ bmp-folder huge-xdg; do
    rm -rf "$WORK/game"
    make_game_dir "$2"
    xdg="$WORK/no-data"
    case $missing in
    bmp-folder) rm -rf "$GAME_DIR/bmp" ;;
    huge-xdg)
        rm -rf "$GAME_DIR/bmp"
        xdg=$huge_xdg
        ;;
    *) rm "$GAME_DIR/bmp/$missing.bmp" ;;
    esac
    WID=""
    # No installed copy may stand in for the missing art.
    start_game XDG_DATA_DIRS="$xdg"
    wait_for 60 has_other_windows || fail "$missing: no message box appeared: $(head -c 2000 "$WORK/game.log")"
    boxes=$(other_windows)
    [ "$(wc -w <<<"$boxes")" -eq 1 ] || fail "$missing: expected one message box, found: $boxes"
    [ -z "$(game_window)" ] || fail "$missing: the game window was shown"
    xdotool key --window "$boxes" Return 2>/dev/null
    status=0
    wait_exit || status=$?
    [ "$status" -eq 1 ] || fail "$missing: exit status $status after the error box, expected 1"
    [ -z "$(other_windows)" ] || fail "$missing: a window stayed after the game ended"
    case $missing in
    bmp-folder | huge-xdg) reason="cannot find its pictures" ;;
    *) reason="$missing.bmp" ;;
    esac
    head -n 1 "$WORK/game.log" | grep -q "^kvadrel: .*$reason" ||
        fail "$missing: standard error does not begin with the reason: $(head -c 2000 "$WORK/game.log")"
    [ "$(wc -c <"$WORK/game.log")" -lt 2000 ] || fail "$missing: $(wc -c <"$WORK/game.log") bytes on standard error"
done
grep -q "and [0-9,]* more" "$WORK/game.log" || fail "huge-xdg: the folders beyond the first few are not counted"
echo "start-up failure test passed"
