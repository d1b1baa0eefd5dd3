#!/usr/bin/env bash
# Every way the game ends with a status other than 0 says why on standard error: bad
# arguments, an events file missing, a folder or holding a line that is no event, the
# art missing or not a picture, the stage file damaged, shots that cannot be written,
# no display. Each case checks the status and a "kvadrel: " reason on standard error.
# Usage: exit_reasons.sh linux KVADREL BMP_DIR
#        exit_reasons.sh windows ZIP BMP_DIR     (a few of the cases, kvadrel.exe under Wine)
source "$(dirname "$0")/../support/x11_session.sh"
SYSTEM=$1
BMP=$3

# A folder with the art, where the game is started.
fresh_dir() {
    rm -rf "$WORK/game"
    mkdir -p "$WORK/game"
    if [ "$SYSTEM" = windows ]; then
        cp -r "$WIN_DIR"/. "$WORK/game/"
        rm -rf "$WORK/game/bmp"
    fi
    cp -r "$BMP" "$WORK/game/bmp"
    printf 'move 10 10\npress left 300 300\n' >"$WORK/game/ok.events"
}

# expect_reason NAME STATUS ARGS...: the game started in the prepared folder with ARGS
# ends with STATUS and a reason on standard error.
expect_reason() {
    local name=$1 want=$2 status=0
    shift 2
    if [ "$SYSTEM" = windows ]; then
        (cd "$WORK/game" && "$WINE64" kvadrel.exe "$@") >"$WORK/$name.out" 2>"$WORK/$name.err" || status=$?
    else
        # No installed art may stand in for what a case takes away.
        # A game that does not end by itself (status 124) fails the case.
        (cd "$WORK/game" && XDG_DATA_DIRS="$WORK/no-data" timeout 5 "$KVADREL" "$@") >"$WORK/$name.out" \
            2>"$WORK/$name.err" || status=$?
    fi
    [ "$status" -eq "$want" ] || fail "$name: status $status, not $want; standard error: $(head -c 600 "$WORK/$name.err")"
    grep -q "^kvadrel: ." "$WORK/$name.err" ||
        fail "$name: status $status without a reason on standard error: \"$(head -c 600 "$WORK/$name.err")\""
    echo "$name: status $status, $(head -n 1 "$WORK/$name.err")"
}

# The cases both systems share.
common_cases() {
    fresh_dir
    expect_reason unknown-argument 2 --fast
    expect_reason replay-without-shots 2 --replay ok.events
    expect_reason events-missing 2 --replay none.events --no-shots
    mkdir "$WORK/game/folder.events"
    expect_reason events-folder 2 --replay folder.events --no-shots
    printf 'move 10 10\njump 1 2\n' >"$WORK/game/bad.events"
    expect_reason bad-event-line 2 --replay bad.events --shots shots
    [ ! -e "$WORK/game/shots" ] || fail "bad-event-line: shots were written before the bad line was found"
    : >"$WORK/game/shots-file"
    expect_reason shots-folder-blocked 1 --replay ok.events --shots shots-file
    mkdir -p "$WORK/game/blocked/0000.bmp"
    expect_reason shot-unwritable 1 --replay ok.events --shots blocked

    fresh_dir
    echo "not a picture" >"$WORK/game/bmp/タイトル.bmp"
    expect_reason art-not-a-picture 1 --replay ok.events --no-shots
}

case $SYSTEM in
linux)
    KVADREL=$2
    common_cases
    expect_reason zoom-out-of-range 2 --zoom 9
    expect_reason zoom-with-more 2 --zoom 2 3
    fresh_dir
    rm -rf "$WORK/game/bmp"
    expect_reason no-art 1 --replay ok.events --no-shots
    fresh_dir
    head -c 100 "$BMP/面データ.bmp" >"$WORK/game/bmp/面データ.bmp"
    expect_reason stage-file-cut-short 1 --replay ok.events --no-shots
    # No display to open the window on: the game ends at once and says so, whatever
    # video driver SDL would otherwise fall back to (unset: it picks its offscreen one).
    fresh_dir
    for driver in "" x11 offscreen dummy; do
        (
            unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER
            [ -z "$driver" ] || export SDL_VIDEODRIVER=$driver
            expect_reason "no-display${driver:+-$driver}" 1
            grep -q "^kvadrel: no X11 or Wayland display" "$WORK/no-display${driver:+-$driver}.err" ||
                fail "no display, driver \"$driver\": the reason does not say there is no display"
        ) || exit 1
    done
    ;;
windows)
    source "$(dirname "$0")/../support/windows_session.sh"
    need_wine
    unpack_zip "$2"
    start_wine
    common_cases
    ;;
*) fail "usage: exit_reasons.sh linux KVADREL BMP_DIR | windows ZIP BMP_DIR" ;;
esac
echo "exit reasons test ($SYSTEM) passed"
