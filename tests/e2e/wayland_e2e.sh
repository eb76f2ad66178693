#!/usr/bin/env bash
# Lexarion in a Wayland session: a headless Weston with XWayland beside it. By default the
# program runs through XWayland, where its windows can place themselves and grab hot keys; asked
# for native Wayland it runs there, under the application id of its menu entry.
# Usage: wayland_e2e.sh CASE (see the functions below).
source "$(dirname "$0")/harness.sh"

wayland_cleanup() {
    [ -n "${PROGRAM_PID:-}" ] && e2e_stop_process "$PROGRAM_PID"
    PROGRAM_PID=
    [ -n "${PORTAL_PID:-}" ] && e2e_stop_process "$PORTAL_PID"
    [ -n "${WESTON_PID:-}" ] && e2e_stop_process "$WESTON_PID"
    e2e_cleanup
}

# The program folder, and a compositor on a socket of its own (WAYLAND_SOCKET_NAME) with its
# X server (XWAYLAND_DISPLAY).
wayland_begin() {
    e2e_begin
    trap wayland_cleanup EXIT
    WAYLAND_SOCKET_NAME=lexarion-$$
    weston --backend=headless-backend.so --xwayland --socket="$WAYLAND_SOCKET_NAME" \
        --width=1024 --height=768 --idle-time=0 >"$E2E_TMP/weston.log" 2>&1 &
    WESTON_PID=$!
    for _ in $(seq 200); do
        XWAYLAND_DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$E2E_TMP/weston.log")
        [ -n "$XWAYLAND_DISPLAY" ] && [ -S "$XDG_RUNTIME_DIR/$WAYLAND_SOCKET_NAME" ] && return 0
        kill -0 "$WESTON_PID" 2>/dev/null || break
        sleep 0.05
    done
    e2e_fail "weston did not start: $(cat "$E2E_TMP/weston.log")"
}

# A session bus of its own with the stand-in desktop portal on it (tests/platform/
# fake_portal.py), and nothing else that the bus could start: sets DBUS_SESSION_BUS_ADDRESS.
wayland_portal() {
    e2e_private_session_bus
    /usr/bin/python3 "$E2E_SOURCE/tests/platform/fake_portal.py" >"$E2E_TMP/portal.log" 2>&1 &
    PORTAL_PID=$!
    for _ in $(seq 200); do
        portal_log >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    e2e_fail "the stand-in portal did not start: $(cat "$E2E_TMP/portal.log")"
}

# What clients did with the stand-in portal, one step a line.
portal_log() {
    dbus-send --session --print-reply --dest=org.freedesktop.portal.Desktop \
        /org/freedesktop/portal/desktop org.example.FakePortal.Log |
        sed -n 's/^ *string "\(.*\)"$/\1/p'
}

# Starts Lexarion as a Wayland session starts it: no platform named, both displays there.
wayland_start() {
    env -u QT_QPA_PLATFORM WAYLAND_DISPLAY="$WAYLAND_SOCKET_NAME" DISPLAY="$XWAYLAND_DISPLAY" \
        XDG_SESSION_TYPE=wayland "$@" "$PROGRAM/lexarion" >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr" &
    PROGRAM_PID=$!
}

# The X11 windows of the program on the XWayland display titled $1, waiting up to $2 seconds.
xwayland_window() {
    local deadline=$(($(e2e_now_ms) + ${2:-15} * 1000)) id
    while [ "$(e2e_now_ms)" -lt "$deadline" ]; do
        id=$(DISPLAY=$XWAYLAND_DISPLAY xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
        [ -n "$id" ] && echo "$id" && return 0
        kill -0 "$PROGRAM_PID" 2>/dev/null || e2e_fail "the program ended: $(cat "$E2E_TMP/stderr")"
        sleep 0.1
    done
    return 1
}

# By default: the login window is an X11 window of the XWayland server, with the class the
# menu entry names.
case_xwayland_default() {
    wayland_begin
    wayland_start
    local login class
    login=$(xwayland_window "Lexarion用户登陆") ||
        e2e_fail "no login window through XWayland: $(cat "$E2E_TMP/stderr")"
    class=$(DISPLAY=$XWAYLAND_DISPLAY xprop -id "$login" WM_CLASS)
    [[ "$class" == *'"lexarion", "lexarion"'* ]] || e2e_fail "window class: $class"
}

# LEXARION_WAYLAND=native: a Wayland window whose application id is the menu entry's name,
# and nothing on the X server. Where the desktop portal offers global shortcuts, the program
# has named itself to the portal by the same name, before any other portal call.
case_native() {
    wayland_begin
    wayland_portal
    wayland_start LEXARION_WAYLAND=native WAYLAND_DEBUG=client
    local deadline=$(($(e2e_now_ms) + 15000))
    until grep -q 'set_title("Lexarion用户登陆")' "$E2E_TMP/stderr"; do
        [ "$(e2e_now_ms)" -lt "$deadline" ] || e2e_fail "no Wayland window titled for the login"
        kill -0 "$PROGRAM_PID" 2>/dev/null || e2e_fail "the program ended: $(tail -20 "$E2E_TMP/stderr")"
        sleep 0.1
    done
    grep -q 'set_app_id("org.example.lexarion.Lexarion")' "$E2E_TMP/stderr" ||
        e2e_fail "the Wayland window does not carry the menu entry's id"
    ! xwayland_window "Lexarion用户登陆" 1 >/dev/null ||
        e2e_fail "asked for native Wayland, the login still went to XWayland"
    local first
    first=$(portal_log | head -1)
    [ "$first" = "Register org.example.lexarion.Lexarion" ] ||
        e2e_fail "the portal was not told the program's name first: $(portal_log)"
}

"case_$1"
echo "PASS: $1"
