#!/usr/bin/env bash
# The program on a real X server, as the window system sees it: starts ZelBuilder without its motion
# library, reads the titles the server holds for the load-failure box, the main window and the first
# tick's box (WM_NAME and _NET_WM_NAME), checks that the load-failure box stands in the middle of the
# screen, answers the boxes with the keyboard, and checks the standard error.
# Usage: window_titles.sh PATH/TO/ZelBuilder. Exits 77 (skipped) where Xvfb, xprop, xwininfo or xdotool
# are missing.
set -euo pipefail

program=$1
source "$(dirname "$0")/xserver.sh"
xserver_require xwininfo xdotool

# The window whose WM_NAME is exactly $1 (waits up to 15 s).
find_window() {
    local id
    for _ in $(seq 150); do
        id=$(xwininfo -root -tree | awk -v name="\"$1\":" '$2 == name || index($0, " " name " ") { print $1; exit }')
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Presses Enter on box $1 (the window with the keyboard focus) until the box is gone; the first press may
# come before the box has the focus.
answer() {
    for _ in $(seq 100); do
        xwininfo -id "$1" 2>/dev/null | grep -q IsViewable && break
        sleep 0.1
    done
    for _ in $(seq 10); do
        xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 0
        xdotool key Return
        sleep 0.5
    done
    fail "box $1 did not take Enter"
}

# Both title properties of window $1 must read exactly $2.
check_titles() {
    local wm net
    wm=$(xprop -id "$1" WM_NAME)
    net=$(xprop -id "$1" _NET_WM_NAME)
    [ "$wm" = "WM_NAME(STRING) = \"$2\"" ] || [ "$wm" = "WM_NAME(UTF8_STRING) = \"$2\"" ] ||
        fail "WM_NAME of \"$2\": $wm"
    [ "$net" = "_NET_WM_NAME(UTF8_STRING) = \"$2\"" ] || fail "_NET_WM_NAME of \"$2\": $net"
    echo "ok: \"$2\" as the window system sees it"
}

# A server of our own, without a window manager.
xserver_start "$work" || fail "no X server"

# The program alone in a folder of its own: its motion library is not beside it.
cp "$program" "$work/ZelBuilder"
mkdir -p "$work/home"
(cd "$work" && exec env -u LD_LIBRARY_PATH -u QMXSDK_SIM_BOARDS HOME="$work/home" XDG_DATA_HOME="$work/home/data" \
    XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=xcb "$work/ZelBuilder" 2>"$work/stderr") &

# The load-failure box comes first, before the main window, in the middle of the screen.
box=$(find_window "File Error") || fail "no load-failure box"
check_titles "$box" "File Error"
early=$(xwininfo -root -tree | awk '/"ZEL Builder V2":/ { print $1; exit }')
if [ -n "$early" ] && xwininfo -id "$early" | grep -q 'IsViewable'; then
    fail "the main window was shown before the load-failure box"
fi
geometry=$(xwininfo -id "$box")
x=$(awk '/Absolute upper-left X/ { print $4 }' <<<"$geometry")
y=$(awk '/Absolute upper-left Y/ { print $4 }' <<<"$geometry")
w=$(awk '/Width:/ { print $2 }' <<<"$geometry")
h=$(awk '/Height:/ { print $2 }' <<<"$geometry")
dx=$((x + w / 2 - 512))
dy=$((y + h / 2 - 384))
[ "${dx#-}" -le 8 ] && [ "${dy#-}" -le 8 ] || fail "load-failure box at $x,$y ${w}x$h, not centred on 1024x768"
echo "ok: the load-failure box stands in the middle of the screen"
answer "$box"

main=$(find_window "ZEL Builder V2") || fail "no main window"
check_titles "$main" "ZEL Builder V2"

# The first tick finds no last document and says it creates the default one.
info=$(find_window "Information") || fail "no box on the first tick"
check_titles "$info" "Information"
answer "$info"
for _ in $(seq 100); do
    [ -f "$work/home/data/ZelBuilder/Default.zel2" ] && break
    sleep 0.1
done
[ -f "$work/home/data/ZelBuilder/Default.zel2" ] || fail "Default.zel2 was not created"

# The standard error names the dynamic linker's reason once, and nothing of the debugger's notes.
[ "$(grep -c 'could not be loaded' "$work/stderr")" = 1 ] || fail "the load failure's reason is not written once"
grep -q 'libQmxSDK.so' "$work/stderr" || fail "the reason does not name the library"
grep -q 'Debug Test' "$work/stderr" && fail "debugger notes on the standard error"
echo "ok: the standard error names the load failure's reason once"
echo "1 passed, 0 failed"
