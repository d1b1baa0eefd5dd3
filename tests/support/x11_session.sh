# Shared by the window tests (sourced): a private Xvfb, the game under test in a
# scratch folder, the actions of a replay done with xdotool, and waiting for the
# window to show what the replay wrote. Without a window manager windows land
# exactly where they ask and nothing decorates them. -noreset: without it the server
# starts afresh whenever its last client leaves, dropping a game that connects then.
set -u

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

need() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed" >&2; exit 77; }
    done
}

WORK=$(mktemp -d /tmp/kvadrel-window-XXXXXX)
XVFB_PID=""
GAME_PID=""
# The screen start_xvfb makes, WIDTHxHEIGHTxDEPTH.
XVFB_SCREEN=${XVFB_SCREEN:-1024x768x24}
# Screen pixels per game pixel of the window under test: act scales the replay's
# points by it, expect_screen the replay's pictures.
ZOOM=${ZOOM:-1}
GAME_ARGS=()

cleanup() {
    local status=$?
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    if [ "$status" -eq 0 ]; then
        rm -rf "$WORK"
    else
        echo "kept for inspection: $WORK" >&2
    fi
}
trap cleanup EXIT

# wait_for SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds.
wait_for() {
    local tries=$(($1 * 10))
    shift
    while [ "$tries" -gt 0 ]; do
        "$@" && return 0
        sleep 0.1
        tries=$((tries - 1))
    done
    return 1
}

xvfb_is_ours() {
    [ "$(cat "/tmp/.X$1-lock" 2>/dev/null | tr -d ' \n')" = "$XVFB_PID" ] && DISPLAY=":$1" xdpyinfo >/dev/null 2>&1
}

xvfb_ended() { ! kill -0 "$XVFB_PID" 2>/dev/null; }
xvfb_settled() { xvfb_is_ours "$1" || xvfb_ended; }

# Starts Xvfb on a free display number of its own. Other test runs may be starting
# servers at the same moment, so a number counts as ours only once its lock file
# names our server; otherwise another number is tried.
start_xvfb() {
    local attempt n
    for attempt in 1 2 3 4 5 6 7 8; do
        n=$((RANDOM % 900 + 100))
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        Xvfb ":$n" -screen 0 "$XVFB_SCREEN" -nolisten tcp -noreset 2>"$WORK/xvfb.log" &
        XVFB_PID=$!
        wait_for 60 xvfb_settled "$n"
        if xvfb_is_ours "$n"; then
            export DISPLAY=":$n"
            # What zenity needs to run quietly without a desktop session.
            export NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory
            return 0
        fi
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
        XVFB_PID=""
    done
    fail "could not start Xvfb: $(cat "$WORK/xvfb.log")"
}

# stop_xvfb: ends the server start_xvfb started (and the game, if it still runs), so
# that another can start with a different screen.
stop_xvfb() {
    if [ -n "$GAME_PID" ]; then
        kill "$GAME_PID" 2>/dev/null
        wait_for 60 test -s "$WORK/game.status" || fail "the game did not end when asked to"
        GAME_PID=""
    fi
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
        XVFB_PID=""
    fi
}

# make_game_dir BMP_DIR: a scratch current directory for the game with a copy of the art.
make_game_dir() {
    GAME_DIR="$WORK/game"
    mkdir -p "$GAME_DIR/bmp"
    for f in レイアウト ブロック 空ブロック 雑用 数字 クリア タイトル 面データ; do
        [ -f "$1/$f.bmp" ] || fail "the art folder $1 has no $f.bmp"
        cp "$1/$f.bmp" "$GAME_DIR/bmp/"
    done
}

# replay EVENTS SHOTS: the same actions without a window, for the expected pictures.
replay() {
    (cd "$GAME_DIR" && "$KVADREL" --replay "$1" --shots "$2") || fail "the replay of $1 failed"
}

# start_in_background DIR COMMAND...: COMMAND started in DIR in the background, its
# output in $WORK/game.log; GAME_PID is its process and wait_exit gives its exit status.
start_in_background() {
    local dir=$1
    shift
    rm -f "$WORK/game.pid" "$WORK/game.status"
    (
        cd "$dir" || exit
        "$@" >"$WORK/game.log" 2>&1 &
        echo $! >"$WORK/game.pid"
        wait $!
        echo $? >"$WORK/game.status"
    ) &
    wait_for 60 test -s "$WORK/game.pid" || fail "the game did not start"
    GAME_PID=$(cat "$WORK/game.pid")
}

# start_game [VAR=value...]: the game in GAME_DIR with the arguments in the array
# GAME_ARGS (none when unset), its output in $WORK/game.log.
# In a sanitizer build the leak check is off for the window only: the X, GL and D-Bus
# libraries it loads leave blocks behind that cannot be told from ours (the GL driver
# is unloaded before the report). The replay and the unit tests keep it on.
start_game() {
    start_in_background "$GAME_DIR" env ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$@" \
        "$KVADREL" "${GAME_ARGS[@]}"
}

game_window() {
    xdotool search --onlyvisible --classname '^kvadrel$' 2>/dev/null | head -n 1
}

has_game_window() { [ -n "$(game_window)" ]; }

wait_game_window() {
    wait_for 60 has_game_window || fail "the game window did not appear: $(cat "$WORK/game.log")"
    WID=$(game_window)
}

# The mapped top-level windows other than the game's (message boxes, dialogs).
other_windows() {
    local id
    for id in $(xwininfo -root -children 2>/dev/null | grep -oE "^ +0x[0-9a-f]+"); do
        [ "$((id))" = "$((${WID:-0}))" ] && continue
        xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable" || continue
        xprop -id "$id" WM_CLASS 2>/dev/null | grep -q "\"kvadrel\"" && continue
        echo "$id"
    done
}
has_other_windows() { [ -n "$(other_windows)" ]; }
no_other_windows() { [ -z "$(other_windows)" ]; }

# wait_exit: the game's exit status once it has ended by itself.
wait_exit() {
    wait_for 60 test -s "$WORK/game.status" || fail "the game did not end"
    GAME_PID=""
    return "$(cat "$WORK/game.status")"
}

same_picture() {
    import -window "$1" "png:$WORK/screen.png" 2>/dev/null || return 1
    [ "$(compare -metric AE "$WORK/screen.png" "$2" null: 2>&1)" = "0" ]
}

# zoomed PICTURE: PICTURE at ZOOM, each pixel a ZOOM x ZOOM square (the picture itself
# at 1); the file name of the result.
zoomed() {
    if [ "$ZOOM" = 1 ]; then
        echo "$1"
        return
    fi
    local out
    out="$WORK/zoomed/$ZOOM/$(tr '/' '_' <<<"$1").png"
    if [ ! -f "$out" ]; then
        mkdir -p "$WORK/zoomed/$ZOOM"
        convert "$1" -filter point -resize "$((ZOOM * 100))%" "png:$out" || fail "cannot zoom $1"
    fi
    echo "$out"
}

# expect_screen WINDOW EXPECTED.bmp WHAT: the window's client area, pixel for pixel
# (the expected picture zoomed by ZOOM).
expect_screen() {
    local expected
    expected=$(zoomed "$2")
    wait_for 20 same_picture "$1" "$expected" && return 0
    compare "$WORK/screen.png" "$expected" "$WORK/difference.png" 2>/dev/null
    fail "$3: the window differs from $expected in $(compare -metric AE "$WORK/screen.png" "$expected" null: 2>&1) pixels (see $WORK/difference.png)"
}

button_number() {
    case $1 in left) echo 1 ;; middle) echo 2 ;; right) echo 3 ;; *) fail "no button $1" ;; esac
}

# act WINDOW LINE: one replay line done with the real pointer. Zoomed, a game pixel
# is a square of screen pixels: motion goes to its last screen pixel and presses to
# its first, so that a pointer mapping rounding either way lands on a neighbour.
act() {
    local window=$1 verb=$2
    shift 2
    case $verb in
    move) xdotool mousemove --window "$window" $(($1 * ZOOM + ZOOM - 1)) $(($2 * ZOOM + ZOOM - 1)) ;;
    press)
        xdotool mousemove --window "$window" $(($2 * ZOOM)) $(($3 * ZOOM))
        xdotool click "$(button_number "$1")"
        ;;
    dblclick)
        xdotool mousemove --window "$window" $(($1 * ZOOM)) $(($2 * ZOOM))
        xdotool click --repeat 2 --delay 80 1
        ;;
    *) fail "no action for $verb" ;;
    esac
}

# play_and_compare EVENTS SHOTS FIRST: does each pointer line of EVENTS in the window
# and compares the window with the replay's shot of the same moment, from shot FIRST.
play_and_compare() {
    local n=$3 line
    while IFS= read -r line; do
        case $line in '' | '#'* | open* | save*) continue ;; esac
        # shellcheck disable=SC2086
        act "$WID" $line
        expect_screen "$WID" "$(printf '%s/%04d.bmp' "$2" "$n")" "after \"$line\""
        n=$((n + 1))
    done <"$1"
}

# dialog_window: the one other window on the screen (a dialog or a message box),
# once it is there.
dialog_window() {
    wait_for 60 has_other_windows || fail "no dialog appeared: $(tail -n 5 "$WORK/game.log")"
    local ids
    ids=$(other_windows)
    [ "$(wc -w <<<"$ids")" -eq 1 ] || fail "expected one dialog, found: $ids"
    echo "$ids"
}

window_unmapped() { ! xwininfo -id "$1" 2>/dev/null | grep -q "Map State: IsViewable"; }

# answer_dialog ID KEY: presses KEY in zenity until it has closed (a completion popup
# of the file chooser can take the first Return). Watching the one dialog window is
# quicker than listing every window.
answer_dialog() {
    local i
    for i in 1 2 3; do
        xdotool windowfocus --sync "$1" 2>/dev/null
        xdotool key "$2"
        wait_for 3 window_unmapped "$1" && wait_for 10 no_other_windows && return 0
    done
    fail "the dialog did not close with $2"
}

# close_message_box ID: SDL's box takes keys sent to it directly.
close_message_box() {
    xdotool key --window "$1" Return 2>/dev/null
    wait_for 10 no_other_windows || fail "the message box did not close"
}
