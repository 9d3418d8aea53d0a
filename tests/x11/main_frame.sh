#!/usr/bin/env bash
# The main window's frame under a real X server with a plain window manager (Xvfb + openbox), driven
# by the pointer and the keyboard as a user drives it:
# - no frame of the window manager's around the window (_NET_FRAME_EXTENTS 0);
# - press and drag at (100, 15) moves the window by the drag, at (100, 40) it does not;
# - the About image opens the About box, and OK closes it;
# - the stay-on-top image puts the window above the others and takes it back, in place;
# - the minimise image iconifies the window, which comes back where it was;
# - the close image asks "Save changes?" ("Confirm") on a modified document, and so does the window
#   manager's close (Alt+F4);
# - at a large scale, where the window is larger than the screen, it starts with its top-left corner (the
#   title strip) on the screen and is dragged by the strip.
# Usage: main_frame.sh <ZelBuilder> <libQmxSDK.so>. Exits 77 (skipped) without the tools.
set -uo pipefail

program=$1
library=$2

source "$(dirname "$0")/xserver.sh"
xserver_require openbox xdotool

position_of() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "$X $Y"
}
# Left click at window position (x, y), the pointer moved there first as a hand moves it.
click_at() {
    local win=$1 x=$2 y=$3
    read -r wx wy <<<"$(position_of "$win")"
    xdotool mousemove $((wx + x)) $((wy + y))
    sleep 0.2
    xdotool click 1
    sleep 0.3
}
# Press at window position (x, y), move the pointer by (dx, dy) in small steps, release.
drag_at() {
    local win=$1 x=$2 y=$3 dx=$4 dy=$5
    read -r wx wy <<<"$(position_of "$win")"
    xdotool mousemove $((wx + x)) $((wy + y))
    sleep 0.2
    xdotool mousedown 1
    sleep 0.5 # the press reaches the program, which hands the drag to the window manager
    for step in 1 2 3 4 5; do
        xdotool mousemove $((wx + x + dx * step / 5)) $((wy + y + dy * step / 5))
        sleep 0.1
    done
    sleep 0.5
    xdotool mouseup 1
    sleep 0.5
}
at_position() {
    [ "$(position_of "$1")" = "$2 $3" ]
}
net_wm_state() {
    xprop -id "$1" _NET_WM_STATE
}
is_above() {
    net_wm_state "$1" | grep -q _NET_WM_STATE_ABOVE
}
not_above() {
    ! is_above "$1"
}
is_iconic() {
    xprop -id "$1" WM_STATE | grep -q "window state: Iconic"
}
is_normal() {
    xprop -id "$1" WM_STATE | grep -q "window state: Normal"
}
has_exited() {
    ! kill -0 "$1" 2>/dev/null
}
ended_well() {
    wait "$1"
    local status=$?
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

# A private copy of the program beside its library (it keeps ZelBuilder.cfg in its own folder) and
# private per-user folders (Default.zel2).
mkdir -p "$work/bin" "$work/home" "$work/data" "$work/runtime"
chmod 700 "$work/runtime"
cp "$program" "$library" "$work/bin/"
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/home/.config
export XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb
unset QT_LOGGING_RULES SESSION_MANAGER

# A server of our own with openbox on it.
xserver_start "$work" openbox || fail "no X server with a window manager"

start_program() {
    "$work/bin/ZelBuilder" 2>>"$work/stderr" >/dev/null &
    app=$!
    wait_for 30 has_window "ZEL Builder V2" || fail "the main window did not appear"
    win=$(window_named "ZEL Builder V2")
}

# First run: the first tick creates Default.zel2 and says so.
start_program
wait_for 10 has_window "Information" || fail "no first-tick message"
xdotool windowactivate --sync "$(window_named Information)" key Return
wait_for 5 no_window "Information" || fail "the first-tick message did not close"

extents=$(xprop -id "$win" _NET_FRAME_EXTENTS)
[[ "$extents" == *"= 0, 0, 0, 0" ]] || fail "the window has a frame: $extents"

read -r x0 y0 <<<"$(position_of "$win")"
drag_at "$win" 100 15 60 40
wait_for 5 at_position "$win" $((x0 + 60)) $((y0 + 40)) ||
    fail "drag on the title strip: window at $(position_of "$win"), expected $((x0 + 60)) $((y0 + 40))"
read -r x1 y1 <<<"$(position_of "$win")"
drag_at "$win" 100 40 60 40
read -r x2 y2 <<<"$(position_of "$win")"
[ "$x2" -eq "$x1" ] && [ "$y2" -eq "$y1" ] || fail "drag below the title strip moved the window to $x2,$y2"
echo "ok - dragged by the title strip only"

click_at "$win" 711 14
wait_for 5 has_window "About ZEL-Builder" || fail "the About image did not open the About box"
xdotool key Return
wait_for 5 no_window "About ZEL-Builder" || fail "OK did not close the About box"
echo "ok - About box"

click_at "$win" 735 14
wait_for 5 is_above "$win" || fail "stay on top did not put the window above: $(net_wm_state "$win")"
click_at "$win" 735 14
wait_for 5 not_above "$win" || fail "stay on top did not switch off: $(net_wm_state "$win")"
read -r x3 y3 <<<"$(position_of "$win")"
[ "$x3" -eq "$x1" ] && [ "$y3" -eq "$y1" ] || fail "stay on top moved the window to $x3,$y3"
echo "ok - stay on top on and off in place"

click_at "$win" 758 14
wait_for 5 is_iconic "$win" || fail "the minimise image did not minimise the window"
xdotool windowactivate "$win"
wait_for 5 is_normal "$win" || fail "the window did not come back"
read -r x4 y4 <<<"$(position_of "$win")"
[ "$x4" -eq "$x1" ] && [ "$y4" -eq "$y1" ] || fail "the window came back at $x4,$y4"
echo "ok - minimised and back in place"

# A modified document: the second board of the motion map moved up.
click_at "$win" 318 200
click_at "$win" 570 138
click_at "$win" 782 14
wait_for 5 has_window "Confirm" || fail "the close image did not ask \"Save changes?\""

# The "Save changes?" box needs Yes or No. It asks the window manager for a title alone: its Motif hints
# (flags, functions, decorations, ...) give it functions, and among them no close (0x20), maximise
# (0x10), minimise (0x08) or "all" (0x01). It is modal over the main window, and a close request that the
# window manager sends all the same (openbox keeps its own close button, and Alt+F4) leaves it open.
box=$(window_named Confirm)
hints=$(xprop -id "$box" _MOTIF_WM_HINTS)
read -r mwm_flags mwm_functions <<<"$(sed -n 's/.*= *\(0x[0-9a-f]*\), *\(0x[0-9a-f]*\),.*/\1 \2/p' <<<"$hints")"
[ -n "$mwm_functions" ] && ((mwm_flags & 0x1)) && ! ((mwm_functions & 0x39)) ||
    fail "the box asks for more than a title: $hints"
xprop -id "$box" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL ||
    fail "the box is not modal: $(xprop -id "$box" _NET_WM_STATE)"
[ "$(xprop -id "$box" WM_TRANSIENT_FOR | sed -n 's/.*# //p')" = "$(printf '0x%x' "$win")" ] ||
    fail "the box does not belong to the main window: $(xprop -id "$box" WM_TRANSIENT_FOR)"
xdotool windowactivate --sync "$box" key alt+F4
sleep 1
has_window "Confirm" && ! has_exited "$app" || fail "the window manager's close ended the \"Save changes?\" box"
echo "ok - the \"Save changes?\" box offers only its title and needs an answer"

xdotool windowactivate --sync "$(window_named Confirm)" key n
wait_for 10 has_exited "$app" || fail "the program did not end after No"
ended_well "$app"
echo "ok - close image asks on a modified document"

# Second run, from a fresh start again; the window manager's close asks too.
rm -f "$work/bin/ZelBuilder.cfg" "$work/data/ZelBuilder/Default.zel2"
start_program
wait_for 10 has_window "Information" || fail "no first-tick message"
xdotool windowactivate --sync "$(window_named Information)" key Return
wait_for 5 no_window "Information" || fail "the first-tick message did not close"
click_at "$win" 318 200
click_at "$win" 570 138
xdotool windowactivate --sync "$win" key alt+F4
wait_for 5 has_window "Confirm" || fail "Alt+F4 did not ask \"Save changes?\""
xdotool windowactivate --sync "$(window_named Confirm)" key n
wait_for 10 has_exited "$app" || fail "the program did not end after No"
ended_well "$app"
echo "ok - the window manager's close asks on a modified document"

# Third run at a large scale: the window (1500x1125) is larger than the screen (1024x768). It starts at
# the screen's top-left corner, its title strip on the screen, and is dragged by the strip.
rm -f "$work/bin/ZelBuilder.cfg" "$work/data/ZelBuilder/Default.zel2"
QT_SCALE_FACTOR=1.5 QT_FONT_DPI=120 start_program
wait_for 10 has_window "Information" || fail "no first-tick message at the large scale"
xdotool windowactivate --sync "$(window_named Information)" key Return
wait_for 5 no_window "Information" || fail "the first-tick message did not close at the large scale"
at_position "$win" 0 0 || fail "at the large scale the window starts at $(position_of "$win"), not 0 0"
drag_at "$win" 200 28 60 40
wait_for 5 at_position "$win" 60 40 ||
    fail "drag on the title strip at the large scale: window at $(position_of "$win"), expected 60 40"
xdotool windowactivate --sync "$win" key alt+F4
wait_for 10 has_exited "$app" || fail "the program did not end at the large scale"
ended_well "$app"
echo "ok - at a large scale the window starts with its title strip on the screen"

if grep -v '^Debug Test$' "$work/stderr" | grep -q .; then
    fail "the program wrote warnings"
fi
echo "PASS"
