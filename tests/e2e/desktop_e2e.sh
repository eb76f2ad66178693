#!/usr/bin/env bash
# How the programs fit the desktop around them, end to end: the window class the menu entries
# name, and a desktop without a notification area.
# Usage: desktop_e2e.sh CASE (see the functions below).
source "$(dirname "$0")/harness.sh"

# The class of a window as docks and task bars read it (the second string of WM_CLASS).
window_class() {
    xprop -id "$1" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"$/\1/p'
}

# The class the menu entry ties to the program.
entry_class() {
    sed -n 's/^StartupWMClass=//p' "$E2E_SOURCE/packaging/$1"
}

# Both programs' windows carry the class their menu entries name.
case_window_class() {
    e2e_begin
    cp "$E2E_BUILD/Lexarion/hueforge" "$PROGRAM/"
    e2e_start
    local login class expected
    login=$(e2e_wait_window "Lexarion用户登陆")
    class=$(window_class "$login")
    expected=$(entry_class org.example.lexarion.Lexarion.desktop)
    [ -n "$expected" ] || e2e_fail "the Lexarion menu entry names no StartupWMClass"
    [ "$class" = "$expected" ] || e2e_fail "Lexarion's window class is '$class', its entry says '$expected'"
    e2e_stop_process "$PROGRAM_PID"
    PROGRAM_PID=
    QT_QPA_PLATFORM=xcb "$PROGRAM/hueforge" >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr" &
    PROGRAM_PID=$!
    local editor
    editor=$(e2e_wait_window "皮肤参数设置")
    class=$(window_class "$editor")
    expected=$(entry_class org.example.lexarion.Hueforge.desktop)
    [ -n "$expected" ] || e2e_fail "the Hueforge menu entry names no StartupWMClass"
    [ "$class" = "$expected" ] || e2e_fail "Hueforge's window class is '$class', its entry says '$expected'"
}

# A window manager without a notification area: the console is the program's home. A notice
# says so once, without taking the keyboard from the console; minimised, the console stays on
# the task bar (an icon of the window manager) instead of vanishing into a tray that is not there.
case_no_tray() {
    e2e_begin
    e2e_window_manager
    e2e_start
    local console notice
    console=$(e2e_log_in Ivy)
    notice=$(e2e_wait_window "提示" 10)
    e2e_shot "$E2E_TMP/no-tray.png"
    [ "$(xdotool getactivewindow)" = "$console" ] ||
        e2e_fail "the notice took the keyboard from the console"
    e2e_key "$notice" Return
    for _ in $(seq 100); do
        e2e_no_window "提示" && break
        sleep 0.05
    done
    e2e_no_window "提示" || e2e_fail "the notice did not close"

    xdotool windowminimize "$console"
    for _ in $(seq 100); do
        xprop -id "$console" WM_STATE 2>/dev/null | grep -q Iconic && break
        sleep 0.05
    done
    xprop -id "$console" WM_STATE 2>/dev/null | grep -q Iconic ||
        e2e_fail "the minimised console is not kept as an icon: $(xprop -id "$console" WM_STATE 2>&1)"
    # The task bar's way back.
    xdotool windowactivate "$console"
    e2e_wait_window "Lexarion - [Ivy]" 5 >/dev/null

    # Told once: the next start says nothing.
    e2e_key "$console" alt+F4
    e2e_expect_saved_end Ivy
    e2e_start
    console=$(e2e_log_in Ivy)
    sleep 1
    e2e_no_window "提示" || e2e_fail "the notice came again"
}

"case_$1"
echo "PASS: $1"
