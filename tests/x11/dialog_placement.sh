#!/usr/bin/env bash
# Where the dialogs open under a real X server with a plain window manager (Xvfb + openbox): the board
# catalogues, the axis-count dialog and the About box stand with their frames centred over the main window
# at every opening, the first (before the program has seen any frame) and the later ones alike; also after
# a fresh start, a click on every page and the About box opened and closed three times. A catalogue the
# user moved, maximised and restored stays where the user moved it.
# Usage: dialog_placement.sh <ZelBuilder> <libQmxSDK.so>. Exits 77 (skipped) without the tools.
set -uo pipefail

program=$1
library=$2

source "$(dirname "$0")/xserver.sh"
xserver_require openbox xdotool xwininfo

# "X Y W H" of window $1 with the window manager's frame around it (_NET_FRAME_EXTENTS: left, right,
# top, bottom).
frame_of() {
    local info x y w h left right top bottom
    info=$(xwininfo -id "$1")
    x=$(awk '/Absolute upper-left X/ { print $4 }' <<<"$info")
    y=$(awk '/Absolute upper-left Y/ { print $4 }' <<<"$info")
    w=$(awk '/Width:/ { print $2 }' <<<"$info")
    h=$(awk '/Height:/ { print $2 }' <<<"$info")
    IFS=', ' read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //')
    echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}
framed() {
    xprop -id "$1" _NET_FRAME_EXTENTS | grep -q "= "
}

# Window $1's frame is centred on the main window (within half a pixel each way: sizes may be odd);
# prints the frame.
centred() {
    local fx fy fw fh
    read -r fx fy fw fh <<<"$(frame_of "$1")"
    echo "$fx $fy $fw $fh"
    local dx=$((2 * fx + fw - 2 * mx - mw)) dy=$((2 * fy + fh - 2 * my - mh))
    [ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ]
}

# Left click (or double click) at position (x, y) of window $1, the pointer moved there first.
click_at() {
    local win=$1 x=$2 y=$3 repeat=${4:-1} X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$win")"
    xdotool mousemove $((X + x)) $((Y + y)) click --repeat "$repeat" --delay 80 1
}

# Opens dialog $2 with a click at ($3, $4) of window $1 and checks that its frame stands centred over the
# main window; prints the frame. $5 (optional): a double click.
open_centred() {
    local win=$1 title=$2 x=$3 y=$4 repeat=${5:-1} dialog frame
    click_at "$win" "$x" "$y" "$repeat"
    wait_for 10 has_window "$title" || fail "$title did not open"
    dialog=$(window_named "$title")
    wait_for 5 framed "$dialog" || fail "$title got no frame"
    # Placed again, where needed, once the window manager has stated the frame.
    wait_for 5 centred "$dialog"
    frame=$(centred "$dialog") ||
        fail "$title's frame at $frame, not centred over the main window at $mx,$my ${mw}x$mh"
    echo "$frame"
}

close_dialog() {
    xdotool windowactivate --sync "$(window_named "$1")" key Escape
    wait_for 5 no_window "$1" || fail "Escape did not close $1"
}

mkdir -p "$work/bin" "$work/home" "$work/data" "$work/runtime"
chmod 700 "$work/runtime"
cp "$program" "$library" "$work/bin/"
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/home/.config
export XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb
unset QT_LOGGING_RULES SESSION_MANAGER

xserver_start "$work" openbox || fail "no X server with a window manager"

# Starts the program with a data folder of its own (so the first tick has a Default.zel2 to create and
# says so) and sets main and its frame mx my mw mh.
start_program() {
    mkdir -p "$work/data$1"
    XDG_DATA_HOME=$work/data$1 "$work/bin/ZelBuilder" 2>>"$work/stderr" >/dev/null &
    app=$!
    wait_for 30 has_window "ZEL Builder V2" || fail "the main window did not appear"
    main=$(window_named "ZEL Builder V2")
    wait_for 10 has_window "Information" || fail "no first-tick message"
    xdotool windowactivate --sync "$(window_named Information)" key Return
    wait_for 5 no_window "Information" || fail "the first-tick message did not close"
    read -r mx my mw mh <<<"$(frame_of "$main")"
}

# The first tick's box is the first frame the program sees, so the catalogue below is placed before any
# frame of its own is known.
start_program 1

# The motion catalogue ("Add..." of the motion device-map page), three times.
first=$(open_centred "$main" frmMotProdList 710 203) || { echo "$first"; exit 1; }
close_dialog frmMotProdList
for n in 2 3; do
    again=$(open_centred "$main" frmMotProdList 710 203) || { echo "$again"; exit 1; }
    [ "$again" = "$first" ] || fail "opening $n of frmMotProdList at $again, the first at $first"
    close_dialog frmMotProdList
done
echo "ok - frmMotProdList centred at every opening ($first)"

# A catalogue the user has moved stays where the user put it when the window manager states another frame
# for it later: dragged by its title bar, maximised with a double click on the title bar and restored the
# same way.
maximised() {
    xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_VERT
}
not_maximised() {
    ! maximised "$1"
}
frame_is() {
    [ "$(frame_of "$1")" = "$2" ]
}
frame_is_not() {
    ! frame_is "$@"
}
placed=$(open_centred "$main" frmMotProdList 710 203) || { echo "$placed"; exit 1; }
catalogue=$(window_named frmMotProdList)
read -r cx cy cw _ <<<"$placed"
xdotool mousemove $((cx + cw / 2)) $((cy + 8)) mousedown 1
for step in 1 2 3 4 5; do
    xdotool mousemove $((cx + cw / 2 - 20 * step)) $((cy + 8 - 10 * step))
    sleep 0.05
done
xdotool mouseup 1
wait_for 5 frame_is_not "$catalogue" "$placed" || fail "the drag did not move frmMotProdList"
moved=$(frame_of "$catalogue")
read -r cx cy cw _ <<<"$moved"
xdotool mousemove $((cx + cw / 2)) $((cy + 8)) click --repeat 2 --delay 80 1
wait_for 5 maximised "$catalogue" || fail "a double click on the title bar did not maximise frmMotProdList"
read -r cx cy cw _ <<<"$(frame_of "$catalogue")"
xdotool mousemove $((cx + cw / 2)) $((cy + 8)) click --repeat 2 --delay 80 1
wait_for 5 not_maximised "$catalogue" || fail "a double click on the title bar did not restore frmMotProdList"
wait_for 5 frame_is "$catalogue" "$moved" || fail "frmMotProdList restored at $(frame_of "$catalogue"), not $moved"
# The program would place it again as soon as it hears of the restored frame.
if wait_for 2 frame_is_not "$catalogue" "$moved"; then
    fail "frmMotProdList placed again at $(frame_of "$catalogue") after the user had moved it to $moved"
fi
close_dialog frmMotProdList
again=$(open_centred "$main" frmMotProdList 710 203) || { echo "$again"; exit 1; }
[ "$again" = "$placed" ] || fail "frmMotProdList opened at $again after the move, before it at $placed"
close_dialog frmMotProdList
echo "ok - frmMotProdList moved, maximised and restored stays where it was moved ($moved)"

# Its count dialog: a double click on the list's empty part with no row selected, twice.
catalogue_frame=$(open_centred "$main" frmMotProdList 710 203) || { echo "$catalogue_frame"; exit 1; }
catalogue=$(window_named frmMotProdList)
first=$(open_centred "$catalogue" frmQx834Axes 150 260 2) || { echo "$first"; exit 1; }
close_dialog frmQx834Axes
again=$(open_centred "$catalogue" frmQx834Axes 150 260 2) || { echo "$again"; exit 1; }
[ "$again" = "$first" ] || fail "the second frmQx834Axes at $again, the first at $first"
close_dialog frmQx834Axes
close_dialog frmMotProdList
echo "ok - frmQx834Axes centred at every opening ($first)"

# The digital-I/O catalogue: the digital-I/O device-map page (the item below "Motion Device Map"), twice.
click_at "$main" 100 148
xdotool key Down
first=$(open_centred "$main" frmDioProdList 710 203) || { echo "$first"; exit 1; }
close_dialog frmDioProdList
again=$(open_centred "$main" frmDioProdList 710 203) || { echo "$again"; exit 1; }
[ "$again" = "$first" ] || fail "the second frmDioProdList at $again, the first at $first"
close_dialog frmDioProdList
echo "ok - frmDioProdList centred at every opening ($first)"

# A fresh start, a click on every page of the navigation list, the About box opened and closed three
# times, then Add... on the motion device-map page.
kill "$app" 2>/dev/null
wait "$app" 2>/dev/null
app=
start_program 2
for y in 147 160 186 212 225 238 251 264 277 303 316; do
    click_at "$main" 100 "$y"
done
for n in 1 2 3; do
    about=$(open_centred "$main" "About ZEL-Builder" 711 14) || { echo "$about"; exit 1; }
    xdotool windowactivate --sync "$(window_named "About ZEL-Builder")" key Return
    wait_for 5 no_window "About ZEL-Builder" || fail "OK did not close the About box"
done
click_at "$main" 100 147
again=$(open_centred "$main" frmMotProdList 710 203) || { echo "$again"; exit 1; }
close_dialog frmMotProdList
echo "ok - after every page and three About boxes, frmMotProdList centred ($again)"

if grep -v '^Debug Test$' "$work/stderr" | grep -q .; then
    fail "the program wrote warnings"
fi
echo "PASS"
