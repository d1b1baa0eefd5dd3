#!/usr/bin/env bash
# The clear animation's pace in the real window, Windows under Wine against Linux in the
# same run: stage 1 played to its last piece in each, then the press that clears it
# watched by x11-frame-watch. Each window must show the fifty frames one by one (a
# poller on a loaded machine may miss two), and the Windows animation must take about
# as long as the Linux one (one display frame each, about 0.83 s): between 0.6 and 1.6
# times it.
# Usage: windows_clear_pace.sh ZIP KVADREL KVADREL_STAGES BMP_DIR X11_FRAME_WATCH
# Points are "X Y" pairs, split into two words on purpose.
# shellcheck disable=SC2046,SC2086
source "$(dirname "$0")/../support/x11_session.sh"
source "$(dirname "$0")/../support/windows_session.sh"
source "$(dirname "$0")/../support/window_steps.sh"
need_wine
need Xvfb xdpyinfo xdotool xwininfo awk
KVADREL=$2
WATCH=$5

start_xvfb
start_wine
unpack_zip "$1"
make_game_dir "$4"
"$3" dump "$GAME_DIR/bmp/面データ.bmp" >"$WORK/stages.txt" || fail "cannot dump the stage file"
stage_hints "$WORK/stages.txt" 1 >"$WORK/hints.txt"
[ -s "$WORK/hints.txt" ] || fail "stage 1 records no hints to play"

# play_and_watch NAME: stage 1 in the window WID; the last press watched into
# $WORK/NAME.watch. Prints "PICTURES SECONDS": the pictures shown after the press and
# the time from the first to the last.
play_and_watch() {
    local name=$1 n i=0 watcher piece gx gy
    n=$(wc -l <"$WORK/hints.txt")
    while read -r piece gx gy; do
        i=$((i + 1))
        act "$WID" press left $(piece_point "$piece")
        act "$WID" move $(cell_point "$gx" "$gy")
        if [ "$i" -eq "$n" ]; then
            sleep 1 # the ghost drawn and nothing else moving
            "$WATCH" "$WID" 0 0 364 390 30 >"$WORK/$name.watch" &
            watcher=$!
            sleep 0.5
        fi
        act "$WID" press left $(cell_point "$gx" "$gy")
    done <"$WORK/hints.txt"
    wait "$watcher" || fail "$name: the watcher failed"
    awk 'NR == 2 { first = $1 } NR > 1 { last = $1; n = $2 } END { printf "%d %.3f\n", n, last - first }' \
        "$WORK/$name.watch"
}

start_game
wait_game_window
read -r linux_pictures linux_seconds < <(play_and_watch linux)
[ -n "${linux_pictures:-}" ] || fail "the Linux window could not be watched"
stop_xvfb
start_xvfb

game_window() {
    xdotool search --onlyvisible --name '^Kvadrel$' 2>/dev/null | head -n 1
}
start_windows_game "$WIN_DIR" --zoom 1
wait_game_window
read -r windows_pictures windows_seconds < <(play_and_watch windows)
[ -n "${windows_pictures:-}" ] || fail "the Windows window could not be watched"

echo "clear animation: Linux $linux_pictures pictures in $linux_seconds s, Windows $windows_pictures in $windows_seconds s"
for run in "Linux $linux_pictures" "Windows $windows_pictures"; do
    [ "${run#* }" -ge 48 ] || fail "${run% *} showed ${run#* } pictures after the clearing press, not the fifty frames one by one"
done
awk -v w="$windows_seconds" -v l="$linux_seconds" 'BEGIN { exit !(l > 0 && w >= 0.6 * l && w <= 1.6 * l) }' ||
    fail "the Windows animation took $windows_seconds s against Linux's $linux_seconds s"
echo "windows clear pace test passed"
