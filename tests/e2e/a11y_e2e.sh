#!/usr/bin/env bash
# The windows as a screen reader reads them: the real program under Xvfb with an accessibility
# bus (AT-SPI) of its own, read with tests/e2e/atspi_tree.py. Every control shown must have a
# name, the console's buttons are pressed through the bus, and moving the focus is reported.
# Every window is also walked with real Tab presses from the focus it opens with: each control
# with an action (on every page) must be reached by the keyboard alone.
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

# Walks window $1 of program $2 with the keyboard (atspi_tree.py keys; further arguments are
# passed on: +NAME to choose, NAME=WHY to allow); fails naming the controls Tab never reached.
keys_window() {
    local title=$1 app=$2
    shift 2
    e2e_focus "$(e2e_wait_window "$title")"
    $TREE keys "$app" "$title" "$@" >"$E2E_TMP/keys.txt" 2>&1 ||
        e2e_fail "window '$title' walked with the keyboard: $(cat "$E2E_TMP/keys.txt")"
    echo "== $title" >>"$E2E_TMP/walks.txt"
    cat "$E2E_TMP/keys.txt" >>"$E2E_TMP/walks.txt"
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

# What a screen reader hears when the console takes the focus after the log-in: last, the
# button Space would press, not the unnamed panel that holds the buttons.
case_console_focus_after_login() {
    a11y_begin
    e2e_start
    local login listener
    login=$(e2e_wait_window "Lexarion用户登陆")
    e2e_replace_text "$login" Amy
    $TREE told lexarion 6 "$E2E_TMP/listening" >"$E2E_TMP/told.txt" 2>&1 &
    listener=$!
    for _ in $(seq 200); do
        [ -e "$E2E_TMP/listening" ] && break
        sleep 0.05
    done
    e2e_key "$login" Return
    e2e_wait_window "Lexarion - [Amy]" >/dev/null
    wait "$listener" || true
    cat "$E2E_TMP/told.txt"
    [ "$(tail -1 "$E2E_TMP/told.txt")" = "push button '今日学习'" ] ||
        e2e_fail "after the log-in a screen reader hears: $(cat "$E2E_TMP/told.txt")"
    kill -TERM "$PROGRAM_PID"
    e2e_expect_saved_end Amy
}

# The login window, the console and the windows the console opens, each read and named and
# walked with Tab; the buttons pressed through the bus; the console's Tab reported as a focus
# change. A reminder makes the editor's date, time and text fields live.
case_console_windows() {
    a11y_begin
    e2e_use_shipped_dictionary
    e2e_write "users/Amy/remind.txt" $'20990101\t0900\tdentist\r\n'
    e2e_start
    local login
    login=$(e2e_wait_window "Lexarion用户登陆")
    check_window "Lexarion用户登陆"
    keys_window "Lexarion用户登陆" lexarion
    e2e_replace_text "$login" Amy
    e2e_key "$login" Return
    CONSOLE_TITLE="Lexarion - [Amy]"
    local console
    console=$(e2e_wait_window "$CONSOLE_TITLE")
    check_window "$CONSOLE_TITLE"
    keys_window "$CONSOLE_TITLE" lexarion

    e2e_key "$console" Tab Tab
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
    keys_window "单词速查" lexarion
    $TREE rows lexarion "单词速查" >"$E2E_TMP/rows.txt"
    grep -q "list item 'aba' \[.* selected .*showing" "$E2E_TMP/rows.txt" ||
        e2e_fail "the list's rows are not read: $(cat "$E2E_TMP/rows.txt")"
    close_with "单词速查" "$window" "关闭"

    # Console button | window title | the button that closes it (the about box's is the title
    # bar's, which a screen reader presses too).
    for row in "通用设置|Lexarion - [通用设置]|取消" "提醒功能设置|Lexarion - [提醒设置]|关闭" \
        "不得不记单词设置|Lexarion - [不得不记单词设置]|取消" "关于本软件|关于本软件|关闭窗口"; do
        IFS='|' read -r button title closer <<<"$row"
        window=$(press_on_console "$button" "$title")
        check_window "$title"
        keys_window "$title" lexarion
        close_with "$title" "$window" "$closer"
    done
}

# The windows of the study itself: the tip, the typing test, the word window and its display
# settings on each of their four pages, every control named; the tip's check box tells whether
# it is ticked, the test's answer box takes the word typed (and Esc then closes the test), and each window closes by a button
# pressed through the bus.
case_study_windows() {
    a11y_begin
    e2e_write "config.ini" $'[General]\r\nLastUser=Eve\r\n'
    e2e_write "users/Eve/config.ini" $'[TipOnDaySetting]\r\nShowOnStart=1\r\nTipIndex=0\r\n[MustRememberSetting]\r\nEnableMustRemember=1\r\n[General]\r\nShowAsGroup=0\r\n[RememberSetting]\r\nFullScreen=0\r\nEnableSpeak=0\r\n'
    e2e_write "Tips/01.txt" "first tip"
    e2e_start
    local login window
    login=$(e2e_wait_window "Lexarion用户登陆")
    e2e_key "$login" Return

    window=$(e2e_wait_window "Lexarion - [每日英语]" 15)
    check_window "Lexarion - [每日英语]"
    keys_window "Lexarion - [每日英语]" lexarion
    $TREE state lexarion "Lexarion - [每日英语]" "启动时显示" >"$E2E_TMP/state.txt"
    grep -q "^check box '启动时显示' \[.*checked" "$E2E_TMP/state.txt" ||
        e2e_fail "the tip's check box: $(cat "$E2E_TMP/state.txt")"
    close_with "Lexarion - [每日英语]" "$window" "关闭"

    window=$(e2e_wait_window "不得不记单词" 15)
    check_window "不得不记单词"
    grep -q "text '输入单词'" "$E2E_TMP/tree.txt" ||
        e2e_fail "the test's answer box is not read as '输入单词'"
    keys_window "不得不记单词" lexarion
    e2e_type "$window" abandon
    e2e_key "$window" Return
    sleep 0.3
    e2e_key "$window" Escape
    for _ in $(seq 100); do
        e2e_no_window "不得不记单词" && break
        sleep 0.05
    done
    e2e_no_window "不得不记单词" || e2e_fail "the right word did not close the test"

    CONSOLE_TITLE="Lexarion - [Eve]"
    e2e_wait_window "$CONSOLE_TITLE" >/dev/null
    local word
    word=$(press_on_console "单词记忆" "单词记忆")
    sleep 0.5
    check_window "单词记忆"
    # The word window has no controls: its keys and its menu, which the menu key opens and the
    # arrows walk, are how the keyboard works it.
    e2e_key "$word" Menu
    e2e_wait_window "主菜单2" 5 >/dev/null
    xdotool key --delay 50 Up Up Up Up Up Return # from 关闭(&E) up to 设置(&S)...
    window=$(e2e_wait_window "Lexarion - [单词记忆设置]" 5)
    check_window "Lexarion - [单词记忆设置]"
    keys_window "Lexarion - [单词记忆设置]" lexarion
    local page
    for page in 声音 热键 其它 常规; do
        $TREE press lexarion "Lexarion - [单词记忆设置]" "$page" >/dev/null ||
            e2e_fail "could not press the page '$page'"
        sleep 0.3
        check_window "Lexarion - [单词记忆设置]"
    done
    close_with "Lexarion - [单词记忆设置]" "$window" "取消"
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
    keys_window "皮肤参数设置" hueforge
}

# The windows of the tray menu and of the console's lower lines, on a desktop: an overdue
# reminder's pop-up, the review opened from the due line by Tab and Space, the help, the
# statistics on each of their views, the import and the list editor from the tray menu's
# letters; each read and named, and walked with Tab.
case_tray_windows() {
    a11y_begin
    e2e_desktop
    e2e_write "config.ini" $'[General]\r\nLastUser=Ray\r\n'
    e2e_write "users/Ray/config.ini" $'[TipOnDaySetting]\r\nShowOnStart=0\r\n'
    e2e_write "users/Ray/remind.txt" $'20200101\t0800\tdentist\r\n20990101\t0900\tlater\r\n'
    printf 'absorb#吸收\r\n' >"$PROGRAM/users/Ray/MyDict.wsl"
    e2e_start
    e2e_key "$(e2e_wait_window "Lexarion用户登陆")" Return
    CONSOLE_TITLE="Lexarion - [Ray]"
    local window console icon
    window=$(e2e_wait_window "事情提醒" 15)
    check_window "事情提醒"
    keys_window "事情提醒" lexarion
    close_with "事情提醒" "$window" "关闭"

    # The due line comes after the ten buttons and the statistics.
    console=$(e2e_wait_window "$CONSOLE_TITLE")
    e2e_key "$console" Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab space
    window=$(e2e_wait_window "复习" 10)
    e2e_key "$window" space # the explanation, and the grades with it
    sleep 0.3
    check_window "复习"
    keys_window "复习" lexarion
    e2e_key "$window" 3 # graded: the statistics have a day to show
    sleep 0.3
    e2e_key "$window" Escape

    window=$(press_on_console "帮助" "Lexarion - [帮助]")
    check_window "Lexarion - [帮助]"
    # Tab walks the help text's links (two presses each) before it leaves the text.
    keys_window "Lexarion - [帮助]" lexarion "presses=$((2 * $(grep -o 'href=' "$E2E_SOURCE/assets/help/index.html" | wc -l)))"
    close_with "Lexarion - [帮助]" "$window" "关闭"

    # Tray menu letter | window title | the button that closes it ('' for Esc) | views to choose.
    icon=$(e2e_wait_tray_icon)
    for row in "j|学习统计||+复习 +记忆 +词表 +打字测试" "i|Lexarion - [导入词库]|关闭|" \
        "l|Lexarion - [词库管理]|关闭|"; do
        IFS='|' read -r letter title closer choose <<<"$row"
        e2e_click "$icon" 11 11 3
        e2e_wait_window "主菜单" 5 >/dev/null
        xdotool key "$letter"
        window=$(e2e_wait_window "$title" 10)
        check_window "$title"
        # shellcheck disable=SC2086 # the views are words of their own
        keys_window "$title" lexarion $choose
        if [ -n "$closer" ]; then
            close_with "$title" "$window" "$closer"
        else
            e2e_key "$window" Escape
        fi
    done
}

"case_$1"
echo "PASS: $1"
