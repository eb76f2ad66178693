#!/usr/bin/env bash
# The windows as a screen reader reads them: the real program under Xvfb with an accessibility
# bus (AT-SPI) of its own, read with tests/e2e/atspi_tree.py. Every control shown must have a
# name, the console's buttons are pressed through the bus, and moving the focus is reported.
# Usage: a11y_e2e.sh CASE (see the functions below).
source "$(dirname "$0")/harness.sh"

TREE="/usr/bin/python3 $E2E_SOURCE/tests/e2e/atspi_tree.py"

# A display with the accessibility bus on it.
a11y_begin() {
    e2e_begin
    e2e_accessibility_bus
}

# Reads window $1 of the program; fails when a control in it has no name.
check_window() {
    $TREE check lexarion "$1" >"$E2E_TMP/tree.txt" 2>&1 ||
        e2e_fail "window '$1' read through AT-SPI: $(cat "$E2E_TMP/tree.txt")"
    echo "== $1" >>"$E2E_TMP/trees.txt"
    cat "$E2E_TMP/tree.txt" >>"$E2E_TMP/trees.txt"
}

# Presses the console's button $1 through the bus and waits for window $2.
press_on_console() {
    $TREE press lexarion "$CONSOLE_TITLE" "$1" >/dev/null || e2e_fail "could not press '$1'"
    e2e_wait_window "$2" 10
}

# Closes window $1 (its id $2) with its button $3, pressed through the bus.
close_with() {
    $TREE press lexarion "$1" "$3" >/dev/null || e2e_fail "could not press '$3' in '$1'"
    for _ in $(seq 100); do
        xwininfo -id "$2" 2>/dev/null | grep -q IsViewable || return 0
        sleep 0.05
    done
    e2e_fail "'$3' did not close '$1'"
}

# The login window, the console and the windows the console opens, each read and named; the
# buttons pressed through the bus; the console's Tab reported as a focus change.
case_console_windows() {
    a11y_begin
    e2e_use_shipped_dictionary
    e2e_start
    local login
    login=$(e2e_wait_window "Lexarion用户登陆")
    check_window "Lexarion用户登陆"
    e2e_replace_text "$login" Amy
    e2e_key "$login" Return
    CONSOLE_TITLE="Lexarion - [Amy]"
    local console
    console=$(e2e_wait_window "$CONSOLE_TITLE")
    check_window "$CONSOLE_TITLE"

    e2e_key "$console" Tab
    local focused
    for _ in $(seq 40); do
        focused=$($TREE focused lexarion || true)
        [ "$focused" = "push button '不得不记单词设置'" ] && break
        sleep 0.1
    done
    [ "$focused" = "push button '不得不记单词设置'" ] ||
        e2e_fail "after Tab the focus is reported on: $focused"

    local window
    window=$(press_on_console "单词速查" "单词速查")
    e2e_type "$window" "aba"
    sleep 0.5
    check_window "单词速查"
    $TREE rows lexarion "单词速查" >"$E2E_TMP/rows.txt"
    grep -q "list item 'aba' \[.* selected .*showing" "$E2E_TMP/rows.txt" ||
        e2e_fail "the list's rows are not read: $(cat "$E2E_TMP/rows.txt")"
    close_with "单词速查" "$window" "关闭"

    # Console button | window title | the button that closes it.
    for row in "通用设置|Lexarion - [通用设置]|取消" "提醒功能设置|Lexarion - [提醒设置]|关闭" \
        "不得不记单词设置|Lexarion - [不得不记单词设置]|取消" "关于本软件|关于本软件|确定"; do
        IFS='|' read -r button title closer <<<"$row"
        window=$(press_on_console "$button" "$title")
        check_window "$title"
        close_with "$title" "$window" "$closer"
    done
}

# Hueforge's window: its buttons, pages and fields are named.
case_hueforge() {
    a11y_begin
    cp "$E2E_BUILD/Lexarion/hueforge" "$PROGRAM/"
    QT_QPA_PLATFORM=xcb "$PROGRAM/hueforge" >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr" &
    PROGRAM_PID=$!
    e2e_wait_window "皮肤参数设置" >/dev/null
    $TREE check hueforge "皮肤参数设置" >"$E2E_TMP/tree.txt" 2>&1 ||
        e2e_fail "Hueforge read through AT-SPI: $(cat "$E2E_TMP/tree.txt")"
}

"case_$1"
echo "PASS: $1"
