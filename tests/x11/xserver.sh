# The X server of an X11 test, sourced by the test script: a private Xvfb (1024x768, 24 bits) on a display
# number the server picks itself (-displayfd: it takes the first free one, so tests may start side by side),
# with a window manager on it where the test needs one, the test's own folder, and their end.
#
#   work                     a private folder for the test's files, made here; the program's standard
#                            error goes to $work/stderr
#   xserver_require TOOL...  exits 77 (skipped) when Xvfb, xprop or one of the TOOLs is not installed
#   xserver_start DIR [WM]   starts the server and then WM on it, waits until both answer, exports
#                            DISPLAY; their logs go to DIR. A busy machine may lose a start, which says
#                            nothing about the program: a lost start is tried again, three times in all.
#                            False, with the logs of every try, when none got them up.
#   xserver_stop             ends the window manager and the server
#   wait_for [-p PID] S CMD...
#                            polls CMD every 0.1 s for up to S seconds; true once it succeeds; with -p,
#                            false at once when process PID has ended
#   window_named T, has_window T, no_window T
#                            the visible top-level window whose title starts with T; whether there is one
#   fail MSG...              prints "FAIL: MSG", the windows on the server and the program's standard
#                            error, and exits 1
# Every way out of the script (the EXIT trap, set here) ends what the script started in the background,
# the last started first (the program before the window manager and the server), and removes $work.
# Safe under `set -e` and `set -u`.

xserver_pid=
xserver_wm_pid=
work=$(mktemp -d)

_xserver_cleanup() {
    local pids k
    mapfile -t pids < <(jobs -p)
    for ((k = ${#pids[@]} - 1; k >= 0; --k)); do
        kill "${pids[k]}" 2>/dev/null || true
        wait "${pids[k]}" 2>/dev/null || true
    done
    xserver_stop
    rm -rf "$work"
}
trap _xserver_cleanup EXIT

fail() {
    echo "FAIL: $*"
    if [ -n "${DISPLAY:-}" ] && command -v xwininfo >/dev/null 2>&1; then
        echo "-- windows:"
        xwininfo -root -tree 2>/dev/null | grep '"' || true
    fi
    [ -f "$work/stderr" ] && sed 's/^/  program: /' "$work/stderr"
    exit 1
}

xserver_require() {
    local tool
    for tool in Xvfb xprop "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "SKIP: $tool is not installed"
            exit 77
        fi
    done
}

# Polls `cmd` every 0.1 s for up to `seconds`: true as soon as it succeeds. With `-p pid` first, only while
# process `pid` runs: false at once when it has ended.
wait_for() {
    local pid= seconds i
    if [ "$1" = -p ]; then
        pid=$2
        shift 2
    fi
    seconds=$1
    shift
    for ((i = 0; i < seconds * 10; ++i)); do
        [ -z "$pid" ] || kill -0 "$pid" 2>/dev/null || return 1
        if "$@" >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# The server has written its display number and answers on it.
_xserver_answers() {
    local display
    display=$(head -n 1 "$1") && [ -n "$display" ] && xprop -display ":$display" -root
}

# A window manager following the desktop conventions has announced itself on the root window.
_xserver_wm_running() {
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"
}

xserver_start() {
    local dir=$1 wm=${2:-} attempt
    for attempt in 1 2 3; do
        rm -f "$dir/xserver.display" "$dir/xserver.log" "$dir/wm.log"
        # -noreset: a server that resets when its last client leaves refuses connections for a moment, and
        # the tests' tools come and go one after another, the readiness check first.
        Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$dir/xserver.display" \
            2>"$dir/xserver.log" &
        xserver_pid=$!
        if wait_for -p "$xserver_pid" 15 _xserver_answers "$dir/xserver.display"; then
            export DISPLAY=:$(head -n 1 "$dir/xserver.display")
            [ -z "$wm" ] && return 0
            "$wm" >"$dir/wm.log" 2>&1 &
            xserver_wm_pid=$!
            wait_for -p "$xserver_wm_pid" 15 _xserver_wm_running && return 0
        fi
        echo "attempt $attempt: the X server${wm:+ or $wm} did not start"
        sed 's/^/  /' "$dir/xserver.log" ${wm:+"$dir/wm.log"} 2>/dev/null || true
        xserver_stop
    done
    return 1
}

xserver_stop() {
    local pid
    for pid in "$xserver_wm_pid" "$xserver_pid"; do
        if [ -n "$pid" ]; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    xserver_wm_pid=
    xserver_pid=
}

# Helpers of the checks that follow a window of the program.

# The visible top-level window whose title starts with $1.
window_named() {
    xdotool search --onlyvisible --name "^$1" 2>/dev/null | head -n 1
}
has_window() {
    [ -n "$(window_named "$1")" ]
}
no_window() {
    [ -z "$(window_named "$1")" ]
}
