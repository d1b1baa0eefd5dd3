#!/usr/bin/env bash
# The real window under stress: a few thousand random moves and clicks sent with
# xdotool to the game under Xvfb. It must keep running, show no box, and at every
# checkpoint show exactly the replay's shot of the same moment.
# Usage: window_stress.sh KVADREL BMP_DIR EVENTS_TOOL CLOSE_HELPER [COUNT [SEED [EVERY]]]
source "$(dirname "$0")/../support/x11_session.sh"
# A scratch folder of this test's own name (the shared one is for the short tests).
rmdir "$WORK" && WORK=$(mktemp -d /tmp/kvadrel-stress-XXXXXX)
need Xvfb xdpyinfo xdotool xwininfo xprop import compare
KVADREL=$1
EVENTS_TOOL=$3
CLOSE_WINDOW=$4
COUNT=${5:-3000}
SEED=${6:-1}
EVERY=${7:-250}

start_xvfb
make_game_dir "$2"
(cd "$GAME_DIR" && "$EVENTS_TOOL" "$COUNT" "$SEED" "$WORK/events.txt") || fail "could not make the events"

# The replay writes a shot after every event; only the checkpoints' are kept, so the
# shots never fill the disk. Shot n shows the screen after event n (0: start-up).
is_checkpoint() { [ $(($1 % EVERY)) -eq 0 ] || [ "$1" -eq "$COUNT" ]; }
# In memory where there is a tmpfs: the replay syncs every shot it writes.
SHOTS=$(mktemp -d /dev/shm/kvadrel-stress-shots-XXXXXX 2>/dev/null) || SHOTS=$WORK/shots
mkdir -p "$SHOTS"
stress_cleanup() {
    local status=$?
    if [ "$SHOTS" != "$WORK/shots" ]; then
        [ "$status" -ne 0 ] && cp -r "$SHOTS" "$WORK/shots"
        rm -rf "$SHOTS"
    fi
    (exit "$status")
    cleanup
}
trap stress_cleanup EXIT
(cd "$GAME_DIR" && exec "$KVADREL" --replay "$WORK/events.txt" --shots "$SHOTS") 2>"$WORK/replay.log" &
replay_pid=$!
prune() {
    local f n
    for f in "$SHOTS"/[0-9]*.bmp; do
        [ -e "$f" ] || continue
        n=${f##*/}
        n=$((10#${n%.bmp}))
        is_checkpoint "$n" || rm -f "$f"
    done
}
while kill -0 "$replay_pid" 2>/dev/null; do
    prune
    sleep 0.2
done
wait "$replay_pid" || fail "the replay failed: $(cat "$WORK/replay.log")"
prune
[ -s "$WORK/replay.log" ] && fail "the replay showed a box: $(cat "$WORK/replay.log")"

start_game
wait_game_window
expect_screen "$WID" "$SHOTS/0000.bmp" "the first screen"

# One xdotool script per stretch between checkpoints. The game handles only the last
# of several motions waiting in its queue, which would leave out a move over the field
# followed at once by one over the block menu; a turn of the wheel, which the game
# ignores, after every move keeps each motion on its own.
n=0
script=$WORK/stretch.xdo
: >"$script"
while IFS= read -r line; do
    # shellcheck disable=SC2086
    set -- $line
    case $1 in
    move) printf 'mousemove --window %s %s %s\nmousedown 4\nmouseup 4\n' "$WID" "$2" "$3" >>"$script" ;;
    press) printf 'mousedown %s\nmouseup %s\n' "$(button_number "$2")" "$(button_number "$2")" >>"$script" ;;
    dblclick) printf 'mousedown 1\nmouseup 1\nmousedown 1\nmouseup 1\n' >>"$script" ;;
    *) continue ;;
    esac
    n=$((n + 1))
    is_checkpoint "$n" || continue
    xdotool "$script" || fail "xdotool failed at event $n"
    : >"$script"
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended at event $n: $(cat "$WORK/game.log")"
    expect_screen "$WID" "$(printf '%s/%04d.bmp' "$SHOTS" "$n")" "after event $n"
    no_other_windows || fail "a box or dialog is open after event $n"
done <"$WORK/events.txt"
[ "$n" -eq "$COUNT" ] || fail "only $n of $COUNT events were sent"

"$CLOSE_WINDOW" "$WID" || fail "could not ask the window to close"
wait_exit
status=$?
[ "$status" -eq 0 ] || fail "the game ended with status $status after the stress: $(cat "$WORK/game.log")"
grep -q 'runtime error\|Sanitizer' "$WORK/game.log" && fail "sanitizer report: $(cat "$WORK/game.log")"
echo "window stress passed: $COUNT events, $((COUNT / EVERY + 1)) checkpoints"
