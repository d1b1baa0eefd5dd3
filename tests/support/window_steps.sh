# Shared by window_play.sh and window_editor.sh (sourced after x11_session.sh): where
# the buttons are in window client pixels, the stages as kvadrel-stages dumps them,
# what the field of a screenshot shows, and a replay's lines done in the real window
# with its file dialogs and message boxes answered on the way.

# Centres of the block menu's zones; the pane lies at x 380.
# shellcheck disable=SC2034 # used by the scripts that source this file
HINT_BUTTON="576 192"
STAGE_SELECT_BUTTON="595 311"
TITLE_BUTTON="595 359"
UPPER_EDITOR_BUTTON="596 216" # clear-build, next
LOWER_EDITOR_BUTTON="596 288" # finish-build, clear-recording, write

# piece_point P: the centre of piece P's icon in the block menu.
piece_point() {
    echo "$((380 + 86 * ($1 / 8) + 24)) $((48 * ($1 % 8) + 24))"
}

# cell_point GX GY: the centre of the field cell at that grid position.
cell_point() {
    echo "$((26 * ($1 - 1) + 13)) $((26 * ($2 - 1) + 13))"
}

# select_point S: a point of the select grid's cell for stage index S (0..29).
select_point() {
    echo "$((52 + 52 * ($1 % 6))) $((54 + 56 * ($1 / 6)))"
}

# title_point I: the centre of title menu item I (1 play, 2 edit, 3 open, 4 save, 5 quit).
title_point() {
    echo "318 $((145 + 33 * $1))"
}

# stage_block DUMP N: stage N's lines of a dump, from "stage N" to the blank line after.
stage_block() {
    awk -v n="$2" '$1 == "stage" { on = ($2 == n) } on && NF == 0 { on = 0 } on' "$1"
}

# stage_field DUMP N: the 13 field lines of stage N.
stage_field() {
    stage_block "$1" "$2" | sed -n '2,14p'
}

# stage_hints DUMP N: "P GX GY", one hint step a line, in the order of play.
stage_hints() {
    stage_block "$1" "$2" | awk '$1 == "hint" { print $2, $3, $4 }'
}

# stage_pieces DUMP N: how many pieces stage N gives.
stage_pieces() {
    stage_block "$1" "$2" | awk '$1 == "stock" { for (i = 2; i <= NF; i++) s += $i } END { print s + 0 }'
}

# field_map PICTURE: the field of a window picture as 13 lines of '#' and '.': a cell
# is '#' when it shows exactly the wall tile that fills the border's corner.
field_map() {
    local wall
    wall=$(convert "$1" -crop 26x26+0+0 +repage -format '%#' info:) || fail "cannot read $1"
    convert "$1" -crop 312x338+26+26 +repage -crop 26x26 +repage -format '%#\n' info: |
        awk -v w="$wall" '{ printf "%s", ($0 == w ? "#" : "."); if (NR % 12 == 0) printf "\n" }'
}

# expect_field PICTURE EXPECTED_LINES WHAT: the walls on screen are the stage's walls.
expect_field() {
    local seen
    seen=$(field_map "$1")
    [ "$seen" = "$2" ] || fail "$3: the field shows
$seen
but the stage has
$2"
}

# answer_file_dialog "open PATH"|"save PATH"|"open cancel"|"save cancel": answers the
# zenity dialog that the last press opened, typing the path.
answer_file_dialog() {
    local verb=${1%% *} path=${1#* } zid
    zid=$(dialog_window)
    xdotool windowfocus --sync "$zid"
    sleep 1  # a loaded machine maps the dialog before its fields take keys
    if [ "$path" = cancel ]; then
        answer_dialog "$zid" Escape
        return
    fi
    # The open dialog starts on a file list; ctrl+l brings the location field. The save
    # dialog suggests the current file's name with its stem selected: take it all.
    if [ "$verb" = open ]; then xdotool key ctrl+l; else xdotool key ctrl+a; fi
    xdotool type --delay 20 "$path"
    answer_dialog "$zid" Return
}

# expect_message_box CAPTION: the box that the last press opened has this caption; it
# is closed with its OK button's key.
expect_message_box() {
    local bid
    bid=$(dialog_window)
    xprop -id "$bid" _NET_WM_NAME WM_NAME 2>/dev/null | grep -qF "\"$1\"" ||
        fail "the message box is not captioned \"$1\": $(xprop -id "$bid" _NET_WM_NAME WM_NAME 2>&1)"
    close_message_box "$bid"
}

# play_session EVENTS SHOTS FIRST: like play_and_compare, and an "open ..." or
# "save ..." line answers the file dialog that the next pointer line opens, a line
# "#@ message box CAPTION" expects the next pointer line to show that message box.
play_session() {
    local n=$3 line answer="" box=""
    while IFS= read -r line; do
        case $line in
        '#@ message box '*)
            box=${line#'#@ message box '}
            continue
            ;;
        open\ * | save\ *)
            answer=$line
            continue
            ;;
        '' | '#'*) continue ;;
        esac
        # shellcheck disable=SC2086
        act "$WID" $line
        [ -n "$answer" ] && answer_file_dialog "$answer"
        [ -n "$box" ] && expect_message_box "$box"
        answer="" box=""
        expect_screen "$WID" "$(printf '%s/%04d.bmp' "$2" "$n")" "after \"$line\" (shot $n)"
        n=$((n + 1))
    done <"$1"
}

# shot_count SHOTS: how many shots a replay wrote.
shot_count() {
    find "$1" -name '[0-9][0-9][0-9][0-9].bmp' | wc -l
}
