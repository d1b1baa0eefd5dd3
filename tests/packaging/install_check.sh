#!/usr/bin/env bash
# The installed game as a user gets it. Three checks, one per first argument:
#   prefix BUILD_DIR SOURCE_DIR GAME_BUILT(0|1)
#       cmake --install into a scratch prefix (with a space in it); every file in
#       place, the validators pass, both manual pages render and cover every command
#       and option of the programs' --help, the installed kvadrel-stages checks the
#       installed stage file, the game started as the desktop entry says (Exec=
#       in Path=) shows its first screen under Xvfb, and started from a folder
#       without bmp/ it finds the installed art (and without any art names every
#       folder it looked in).
#   package BUILD_DIR GAME_BUILT(0|1) VERSION
#       cpack -G DEB: the control fields (runtime libraries, zenity recommended, the
#       version), the paths inside the package (the game in /usr/games), its desktop
#       entry naming /usr, its copyright file, a second package of the same build
#       byte for byte the same, and lintian finding no error.
#   converter CONVERTER SOURCE_DIR
#       the icon converter on a picture larger than one stored deflate block, and
#       on a file that is no bitmap.
# Exits 77 (skipped) when a tool it needs is missing or the game was not built.
source "$(dirname "$0")/../support/x11_session.sh"

ART_FILES=(レイアウト ブロック 空ブロック 雑用 数字 クリア タイトル 面データ)

# desktop_value KEY FILE: the value of KEY in the desktop entry FILE.
desktop_value() {
    sed -n "s/^$1=//p" "$2"
}

# exec_program FILE: the program of the entry's Exec=, which must take no arguments.
exec_program() {
    local value
    value=$(desktop_value Exec "$1")
    case $value in
    \"*\") echo "${value:1:${#value}-2}" ;;
    *' '*) fail "Exec= has arguments or an unquoted space: $value" ;;
    *) echo "$value" ;;
    esac
}

# same_pixels A B: two pictures of the same size with no differing pixel.
same_pixels() {
    [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]
}

# png_is FILE W H: FILE is a PNG of W x H pixels that ImageMagick reads without a word.
png_is() {
    local info
    info=$(identify -format '%m %w %h' "$1" 2>&1)
    [ "$info" = "PNG $2 $3" ] || fail "$1 is not a clean $2 x $3 PNG: $info"
}

# man_covers PAGE TEXT OPTION...: each option appears in the rendered page TEXT.
man_covers() {
    local page=$1 text=$2 word
    shift 2
    for word in "$@"; do
        grep -qF -- "$word" "$text" || fail "$page does not mention $word"
    done
}

# man_entries PAGE TEXT WORD...: each word starts an entry of its own in TEXT (a
# tagged paragraph, rendered at the first indent), not merely a mention in passing.
man_entries() {
    local page=$1 text=$2 word
    shift 2
    for word in "$@"; do
        grep -qE "^ {7}$word( |,|\$)" "$text" || fail "$page has no entry for $word"
    done
}

check_prefix() {
    local build=$1 source=$2 game_built=$3
    [ "$game_built" = 1 ] || { echo "SKIP: the game (target kvadrel) is not built" >&2; exit 77; }
    need cmake desktop-file-validate appstreamcli man Xvfb xdpyinfo xdotool import compare identify rsvg-convert

    local prefix="$WORK/install root"
    env -u DESTDIR cmake --install "$build" --prefix "$prefix" >"$WORK/install.log" 2>&1 ||
        fail "cmake --install failed: $(cat "$WORK/install.log")"

    for f in kvadrel kvadrel-stages; do
        [ -x "$prefix/games/$f" ] || fail "games/$f is not installed"
    done
    cmp -s "$source/share/doc/copyright" "$prefix/share/doc/kvadrel/copyright" ||
        fail "share/doc/kvadrel/copyright is missing or differs"
    local f
    for f in "${ART_FILES[@]}"; do
        cmp -s "$source/bmp/$f.bmp" "$prefix/share/kvadrel/bmp/$f.bmp" ||
            fail "share/kvadrel/bmp/$f.bmp is missing or differs from bmp/$f.bmp"
    done

    # The desktop entry, and the icon it names at 32 x 32 and at least one larger size.
    local entry="$prefix/share/applications/kvadrel.desktop"
    [ -f "$entry" ] || fail "no desktop entry share/applications/kvadrel.desktop"
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
    local path program icon
    path=$(desktop_value Path "$entry")
    program=$(exec_program "$entry")
    icon=$(desktop_value Icon "$entry")
    [ "$path" = "$prefix/share/kvadrel" ] || fail "Path= is \"$path\", not the installed data folder"
    [ "$program" = "$prefix/games/kvadrel" ] || fail "Exec= starts \"$program\", not the installed game"
    [ -f "$prefix/share/icons/hicolor/32x32/apps/$icon.png" ] || fail "no 32 x 32 icon $icon.png"
    local sizes=0 png size
    for png in "$prefix"/share/icons/hicolor/*/apps/"$icon".png; do
        size=$(basename "$(dirname "$(dirname "$png")")")
        size=${size%%x*}
        png_is "$png" "$size" "$size"
        same_pixels "$png" "$source/share/icons/kvadrel-$size.bmp" ||
            fail "$png differs from share/icons/kvadrel-$size.bmp"
        sizes=$((sizes + 1))
    done
    [ "$sizes" -ge 2 ] || fail "the icon is installed in $sizes size(s), not 32 x 32 and a larger one"
    for size in 16 24 32 48 64 128 256; do
        [ -f "$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png" ] || fail "no $size x $size icon"
    done
    # The scalable icon is the 32 x 32 picture, each pixel a square.
    local svg="$prefix/share/icons/hicolor/scalable/apps/$icon.svg"
    [ -f "$svg" ] || fail "no scalable icon $icon.svg"
    rsvg-convert "$svg" -o "$WORK/svg-32.png" && same_pixels "$WORK/svg-32.png" "$source/share/icons/kvadrel-32.bmp" ||
        fail "$svg drawn at 32 x 32 differs from share/icons/kvadrel-32.bmp"
    rsvg-convert -w 256 -h 256 "$svg" -o "$WORK/svg-256.png" &&
        convert "$source/share/icons/kvadrel-32.bmp" -filter point -resize 800% "$WORK/icon-256.bmp" &&
        same_pixels "$WORK/svg-256.png" "$WORK/icon-256.bmp" ||
        fail "$svg drawn at 256 x 256 is not the 32 x 32 picture's pixels as squares"

    # AppStream metadata: valid offline, launching the installed desktop entry.
    local metainfo=("$prefix"/share/metainfo/*.metainfo.xml)
    [ ${#metainfo[@]} -eq 1 ] && [ -f "${metainfo[0]}" ] || fail "expected one metainfo file: ${metainfo[*]}"
    appstreamcli validate --pedantic --no-net "${metainfo[0]}" || fail "appstreamcli rejects ${metainfo[0]}"
    grep -q '<launchable type="desktop-id">kvadrel.desktop</launchable>' "${metainfo[0]}" ||
        fail "the metainfo does not launch kvadrel.desktop"
    # Addresses only where a packager gave them (none in this build), never a stand-in.
    ! grep -qE 'https?://|example\.org' "${metainfo[0]}" || fail "the metainfo names an address no one gave"
    grep -q '<project_license>MIT</project_license>' "${metainfo[0]}" || fail "the metainfo names no MIT licence"

    # Manual pages: rendered without a warning, naming every command and option that
    # the program's own --help lists.
    local help page text
    for f in kvadrel kvadrel-stages; do
        page=$(ls "$prefix"/share/man/man6/"$f".6* 2>/dev/null | head -n 1)
        [ -n "$page" ] || fail "no manual page share/man/man6/$f.6"
        text="$WORK/$f.man.txt"
        LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" >"$text" 2>"$WORK/man.err" ||
            fail "man -l $page failed: $(cat "$WORK/man.err")"
        [ ! -s "$WORK/man.err" ] || fail "man -l $page warns: $(cat "$WORK/man.err")"
        grep -q '^NAME' "$text" && grep -q '^SYNOPSIS' "$text" || fail "$page renders without NAME or SYNOPSIS"
        help=$("$prefix/games/$f" --help) || fail "$f --help failed"
        # shellcheck disable=SC2046
        man_covers "$page" "$text" $(grep -oE -- '--[a-z][a-z-]*' <<<"$help" | sort -u)
        # kvadrel-stages lists its commands and the stage text's keywords as the first
        # word of two-space-indented lines.
        # shellcheck disable=SC2046
        [ "$f" = kvadrel-stages ] && man_entries "$page" "$text" $(sed -n 's/^  \([a-z][a-z]*\) .*/\1/p' <<<"$help")
    done

    "$prefix/games/kvadrel-stages" check "$prefix/share/kvadrel/bmp/面データ.bmp" >"$WORK/check.log" 2>&1 ||
        fail "kvadrel-stages check rejects the installed stage file: $(cat "$WORK/check.log")"

    # The game as the menu starts it: Exec= with Path= as the current directory. Its
    # first screen must match the replay's, which reads the same installed art.
    start_xvfb
    GAME_DIR=$path
    KVADREL=$program
    : >"$WORK/none.events"
    replay "$WORK/none.events" "$WORK/shots"
    start_game
    wait_game_window
    expect_screen "$WID" "$WORK/shots/0000.bmp" "the installed game's first screen"
    kill "$GAME_PID"
    wait_exit

    # Typed in a terminal anywhere: from a folder without bmp/, with no XDG data folder
    # holding the game, the replay finds the art beside the program (../share/kvadrel).
    mkdir -p "$WORK/elsewhere"
    (cd "$WORK/elsewhere" && XDG_DATA_DIRS="$WORK/no-data" "$program" --replay "$WORK/none.events" \
        --shots "$WORK/elsewhere-shots") >"$WORK/elsewhere.log" 2>&1 ||
        fail "the installed replay failed outside its folder: $(cat "$WORK/elsewhere.log")"
    cmp -s "$WORK/shots/0000.bmp" "$WORK/elsewhere-shots/0000.bmp" ||
        fail "started outside its folder, the installed game shows another first screen: $(cat "$WORK/elsewhere.log")"
    # And through XDG_DATA_DIRS when the program lies apart from its data.
    mkdir -p "$WORK/apart"
    cp "$program" "$WORK/apart/kvadrel"
    (cd "$WORK/elsewhere" && XDG_DATA_DIRS="$WORK/no-data:$prefix/share" "$WORK/apart/kvadrel" \
        --replay "$WORK/none.events" --shots "$WORK/xdg-shots") >"$WORK/xdg.log" 2>&1
    cmp -s "$WORK/shots/0000.bmp" "$WORK/xdg-shots/0000.bmp" ||
        fail "the game did not find its art through XDG_DATA_DIRS: $(cat "$WORK/xdg.log")"
    # Nowhere: the error names every folder looked in.
    (cd "$WORK/elsewhere" && XDG_DATA_DIRS="$WORK/no-data" "$WORK/apart/kvadrel" --replay "$WORK/none.events" \
        --shots "$WORK/no-shots") >"$WORK/nowhere.log" 2>&1
    for f in "$WORK/elsewhere/bmp" "$WORK/share/kvadrel/bmp" "$WORK/no-data/kvadrel/bmp"; do
        grep -qF "  $f" "$WORK/nowhere.log" || fail "the error does not name $f: $(cat "$WORK/nowhere.log")"
    done
    [ ! -e "$WORK/no-shots/0000.bmp" ] || fail "a game without art wrote a shot"
    echo "installed files, validators, manual pages and the installed game: all passed"
}

check_package() {
    local build=$1 game_built=$2 version=$3
    need cpack dpkg-deb dpkg-shlibdeps desktop-file-validate lintian
    (cd "$build" && env -u DESTDIR -u SOURCE_DATE_EPOCH cpack -G DEB -B "$WORK/package") >"$WORK/cpack.log" 2>&1 ||
        fail "cpack failed: $(cat "$WORK/cpack.log")"
    local debs=("$WORK"/package/kvadrel_*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one kvadrel_*.deb: ${debs[*]}"
    local deb=${debs[0]}

    [ "$(dpkg-deb -f "$deb" Package)" = kvadrel ] || fail "Package: $(dpkg-deb -f "$deb" Package)"
    [ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "Section: $(dpkg-deb -f "$deb" Section)"
    local depends recommends
    depends=$(dpkg-deb -f "$deb" Depends)
    recommends=$(dpkg-deb -f "$deb" Recommends)
    grep -qE '(^|, )libc6( |,|$)' <<<"$depends" || fail "Depends lacks libc6: $depends"
    grep -qE '(^|, )libstdc\+\+6( |,|$)' <<<"$depends" || fail "Depends lacks libstdc++6: $depends"
    if [ "$game_built" = 1 ]; then
        grep -qE '(^|, )libsdl2-2\.0-0( |,|$)' <<<"$depends" || fail "Depends lacks libsdl2-2.0-0: $depends"
    fi
    grep -qE '(^|[ ,|])zenity( |,|$)' <<<"$recommends" || fail "Recommends lacks zenity: $recommends"

    dpkg-deb -c "$deb" | awk '{print $6}' >"$WORK/contents.txt"
    local outside
    outside=$(grep -vE '^\./(usr/)?$|^\./usr/(games|share)/' "$WORK/contents.txt")
    [ -z "$outside" ] || fail "files outside /usr/games and /usr/share: $outside"
    local wanted=(usr/games/kvadrel-stages usr/share/applications/kvadrel.desktop
                  usr/share/doc/kvadrel/copyright usr/share/doc/kvadrel/changelog.gz
                  usr/share/icons/hicolor/32x32/apps/kvadrel.png
                  usr/share/man/man6/kvadrel.6.gz usr/share/man/man6/kvadrel-stages.6.gz)
    [ "$game_built" = 1 ] && wanted+=(usr/games/kvadrel)
    local f
    for f in "${ART_FILES[@]}"; do wanted+=("usr/share/kvadrel/bmp/$f.bmp"); done
    for f in "${wanted[@]}"; do
        grep -qxF "./$f" "$WORK/contents.txt" || fail "the package lacks /$f"
    done
    grep -qE '^\./usr/share/metainfo/[^/]+\.metainfo\.xml$' "$WORK/contents.txt" || fail "the package has no metainfo"

    dpkg-deb -x "$deb" "$WORK/root"
    local entry="$WORK/root/usr/share/applications/kvadrel.desktop"
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects the packaged entry"
    [ "$(desktop_value Path "$entry")" = /usr/share/kvadrel ] || fail "packaged Path=$(desktop_value Path "$entry")"
    [ "$(exec_program "$entry")" = /usr/games/kvadrel ] || fail "packaged Exec=$(desktop_value Exec "$entry")"

    # The same commit packs into the same bytes: SOURCE_DATE_EPOCH comes from the build.
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version: $(dpkg-deb -f "$deb" Version), not $version"
    (cd "$build" && env -u DESTDIR -u SOURCE_DATE_EPOCH cpack -G DEB -B "$WORK/again") >"$WORK/cpack-again.log" 2>&1 ||
        fail "the second cpack failed: $(cat "$WORK/cpack-again.log")"
    cmp "$deb" "$WORK/again/$(basename "$deb")" ||
        fail "two packages of one commit differ: $(diffoscope --text - "$deb" "$WORK/again/$(basename "$deb")" 2>/dev/null |
            head -n 20)"

    # lintian: no error (warnings and notes are reported, not failed on).
    lintian --no-cfg --fail-on error "$deb" >"$WORK/lintian.log" 2>&1 ||
        fail "lintian reports errors: $(cat "$WORK/lintian.log")"
    cat "$WORK/lintian.log"
    echo "package $(basename "$deb"): passed"
}

check_converter() {
    local converter=$1 source=$2
    need compare identify
    # 639 x 390 x 3 bytes of pixels take four stored blocks of at most 65535 bytes.
    "$converter" "$source/bmp/タイトル.bmp" "$WORK/title.png" || fail "the converter failed"
    png_is "$WORK/title.png" 639 390
    same_pixels "$WORK/title.png" "$source/bmp/タイトル.bmp" || fail "the PNG's pixels differ from the BMP's"

    printf 'BM but not a bitmap' >"$WORK/junk.bmp"
    "$converter" "$WORK/junk.bmp" "$WORK/junk.png" 2>"$WORK/junk.err"
    [ $? -eq 1 ] || fail "a file that is no bitmap did not end with status 1"
    [ -s "$WORK/junk.err" ] || fail "no error message for a file that is no bitmap"
    [ ! -e "$WORK/junk.png" ] || fail "a PNG was written for a file that is no bitmap"
    "$converter" "$source/bmp/タイトル.bmp" "$WORK/no such folder/x.png" 2>/dev/null
    [ $? -eq 1 ] || fail "an unwritable output did not end with status 1"

    # SCALE: each pixel a whole square (the web page's app icons).
    "$converter" "$source/share/icons/kvadrel-32.bmp" "$WORK/icon-192.png" 6 || fail "the converter failed at scale 6"
    png_is "$WORK/icon-192.png" 192 192
    convert "$source/share/icons/kvadrel-32.bmp" -filter point -resize 600% "$WORK/icon-192.bmp"
    same_pixels "$WORK/icon-192.png" "$WORK/icon-192.bmp" || fail "the scaled PNG is not the icon's pixels as squares"
    for scale in 0 17 x 2x ""; do
        "$converter" "$source/share/icons/kvadrel-32.bmp" "$WORK/bad.png" "$scale" 2>/dev/null
        [ $? -eq 2 ] || fail "scale \"$scale\" did not end with status 2"
        [ ! -e "$WORK/bad.png" ] || fail "a PNG was written for scale \"$scale\""
    done
    echo "converter: passed"
}

mode=${1:-}
shift
case $mode in
prefix) check_prefix "$@" ;;
package) check_package "$@" ;;
converter) check_converter "$@" ;;
*) fail "usage: install_check.sh prefix|package|converter ARGS..." ;;
esac
