# Shared by the Windows tests (sourced after x11_session.sh): the unzipped game in a
# folder with a non-ASCII name, a fresh Wine prefix of the test's own, and programs run
# with wine64 (the `wine` wrapper wants 32-bit support, which is not installed).
WINE64=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver

need_wine() {
    [ -x "$WINE64" ] && [ -x "$WINESERVER" ] || { echo "SKIP: wine64 is not installed" >&2; exit 77; }
}

# The game's windows and Wine's own processes end with the test.
stop_wine() {
    [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ] && "$WINESERVER" -k >/dev/null 2>&1
    return 0
}
trap 'status=$?; stop_wine; (exit $status); cleanup' EXIT

# start_wine: a prefix in WORK; no Mono or Gecko installers asked for, and no menu
# entries of the installer's shortcuts written into the real home folder.
start_wine() {
    export WINEPREFIX="$WORK/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"
    "$WINE64" wineboot -i >"$WORK/wineboot.log" 2>&1 || fail "wineboot failed: $(tail -n 5 "$WORK/wineboot.log")"
    "$WINESERVER" -w
}

# unpack_zip ZIP: the zip unpacked into a folder with a Japanese name; WIN_DIR is the
# game's folder in it.
unpack_zip() {
    [ -f "$1" ] || fail "no zip at $1 (windows/build.sh makes it)"
    mkdir -p "$WORK/ゲーム"
    (cd "$WORK/ゲーム" && cmake -E tar xf "$1") || fail "cannot unpack $1"
    WIN_DIR="$WORK/ゲーム/kvadrel-windows"
    [ -f "$WIN_DIR/kvadrel.exe" ] || fail "the zip holds no kvadrel-windows/kvadrel.exe"
}

# win_run DIR PROGRAM ARGS...: a program of the zip run in DIR under Wine.
win_run() {
    local dir=$1
    shift
    (cd "$dir" && "$WINE64" "$@")
}

# start_windows_game DIR ARGS...: kvadrel.exe of DIR started there in the background
# under Wine, with ARGS; its output goes to game.log, GAME_PID is the Wine process and
# wait_exit gives its exit status.
start_windows_game() {
    local dir=$1
    shift
    start_in_background "$dir" "$WINE64" kvadrel.exe "$@"
}
