# Sourced by the end-to-end tests: a private X server with a window manager,
# torn down when the test ends.
#   xsession_start            starts Xvfb and openbox, exports DISPLAY; the
#                             screen is $XSESSION_SCREEN (default 1280x1024x24)
#   xsession_wait_window NAME  waits until a window titled NAME is mapped
#   xsession_stop             ends both (also run at exit)
#   xsession_begin DATA [SIG] the opening every session test shares: a scratch
#                             folder $work holding DATA's Data/, a cleanup at
#                             exit that ends the game ($game_pid, with SIG,
#                             TERM unless given), the X session and the
#                             folder; then the X session. The caller defines
#                             fail() first.
#   xsession_returning_player DIR  DIR/Settings/sirelle.cfg says the help has
#                             been seen, so the first start does not open it
#                             over the title (xsession_begin does this for
#                             $work; a test of the first start removes it)
#   xsession_keep_screen NAME  on a failure: when $SIRELLE_E2E_KEEP names a
#                             folder, the screen goes there as NAME_failed.png

XSESSION_XVFB_PID=
XSESSION_WM_PID=

xsession_stop() {
    [ -n "$XSESSION_WM_PID" ] && kill "$XSESSION_WM_PID" 2>/dev/null
    [ -n "$XSESSION_XVFB_PID" ] && kill "$XSESSION_XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    XSESSION_WM_PID= XSESSION_XVFB_PID=
}

xsession_start() {
    local fifo display
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    # -displayfd picks a free display number and tells us which.
    Xvfb -displayfd 3 -screen 0 "${XSESSION_SCREEN:-1280x1024x24}" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    XSESSION_XVFB_PID=$!
    read -r -t 20 display <"$fifo" || { echo "Xvfb did not start" >&2; rm -f "$fifo"; return 1; }
    rm -f "$fifo"
    export DISPLAY=":$display"
    openbox >/dev/null 2>&1 &
    XSESSION_WM_PID=$!
    local i
    for i in $(seq 100); do
        wmctrl -m >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "the window manager did not start" >&2
    return 1
}

xsession_wait_window() {
    local i
    for i in $(seq 200); do
        wmctrl -l 2>/dev/null | grep -q " $1\$" && return 0
        sleep 0.1
    done
    echo "no window titled '$1' appeared" >&2
    return 1
}

xsession_returning_player() {
    mkdir -p "$1/Settings"
    printf 'help_shown = 1\n' >>"$1/Settings/sirelle.cfg"
}

xsession_begin() {
    work=$(mktemp -d)
    game_pid=
    XSESSION_KILL_SIGNAL=${2:-TERM}
    trap xsession_cleanup EXIT
    ln -s "$1/Data" "$work/Data"
    xsession_returning_player "$work"
    xsession_start || fail "no X session"
}

xsession_keep_screen() {
    if [ -n "${DISPLAY:-}" ] && [ -n "${SIRELLE_E2E_KEEP:-}" ]; then
        mkdir -p "$SIRELLE_E2E_KEEP"
        import -window root "$SIRELLE_E2E_KEEP/$1_failed.png" 2>/dev/null
    fi
}

xsession_cleanup() {
    [ -n "$game_pid" ] && kill -"$XSESSION_KILL_SIGNAL" "$game_pid" 2>/dev/null
    xsession_stop
    rm -rf "$work"
}
