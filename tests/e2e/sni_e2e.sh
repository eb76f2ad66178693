#!/usr/bin/env bash
# The tray icon on a desktop whose notification area is a StatusNotifierItem host (KDE Plasma,
# GNOME with the AppIndicator extension, most Wayland desktops), end to end: the host
# (fake_sni_host.py) on a session bus of the test's own draws the tray menu the program exports
# over D-Bus, at the icon. Usage: sni_e2e.sh CASE (see the functions below).
source "$(dirname "$0")/harness.sh"

HOST="/usr/bin/python3 $E2E_SOURCE/tests/e2e/fake_sni_host.py"

# The tray menu as the host reads it: the program's captions with "_" for the mnemonic's "&".
MENU_ITEMS=(
    "Lexarion控制台(_C)..." - "今日学习(_D)..." "单词记忆(_W)..." "复习(_V)..."
    "不得不记单词设置(_M)..." "单词速查(_F)..." "每日英语(_T)..." "提醒功能设置(_R)..." "通用设置(_S)..." "导入词库(_I)..."
    "词库管理(_L)..." "学习统计(_J)..." - "帮助(_H)..." "关于本软件(_A)..." "访问软件主页(_O)..."
    - "退出(_E)"
)

# The host, before the program starts: Qt chooses its kind of tray icon once, at the start.
start_host() {
    $HOST serve "$E2E_TMP/host.ready" >"$E2E_TMP/host.log" 2>&1 &
    HOST_PID=$!
    for _ in $(seq 200); do
        [ -s "$E2E_TMP/host.ready" ] && return 0
        kill -0 "$HOST_PID" 2>/dev/null || break
        sleep 0.05
    done
    e2e_fail "the host did not start: $(cat "$E2E_TMP/host.log")"
}

# The host goes before the bus and the display (the harness's cleanup, run after this).
sni_cleanup() {
    local status=$?
    [ -n "${PROGRAM_PID:-}" ] && e2e_stop_process "$PROGRAM_PID"
    [ -n "${HOST_PID:-}" ] && e2e_stop_process "$HOST_PID"
    e2e_cleanup
    exit "$status"
}

# Logs "$1" in with the host on the bus; CONSOLE is the console's window.
login_with_host() {
    e2e_begin
    trap sni_cleanup EXIT
    e2e_private_session_bus
    start_host
    # openbox alone: the host is the only notification area.
    e2e_window_manager
    e2e_start
    CONSOLE=$(e2e_log_in "$1")
    $HOST item >"$E2E_TMP/item" || e2e_fail "the program registered no item: $(cat "$E2E_TMP/stderr")"
}

# The line of the host's menu for the entry beginning with "$1": "label<TAB>on|off".
menu_entry() {
    $HOST menu | grep -F -- "$1" || e2e_fail "no entry '$1' in the host's menu"
}

hide_console() {
    xdotool windowminimize "$CONSOLE"
    e2e_wait_no_window "$1"
}

# The host reads the whole tray menu from the program and shows it itself; the console's item
# is off while the console shows and on while it is hidden, and choosing it brings the console
# back. A context request from the host opens no menu of the program's own, which would appear
# wherever the pointer last left a window of the program, away from the icon. A click on the
# icon shows the console.
case_menu_at_icon() {
    login_with_host Kim
    read -r _ menu <"$E2E_TMP/item"
    [ "$menu" != /NO_DBUSMENU ] || e2e_fail "the item exports no menu"
    local expected actual
    expected=$(printf '%s\n' "${MENU_ITEMS[@]}" | sed '/^-$/!s/$/\ton/; 1s/\ton$/\toff/')
    actual=$($HOST menu) || e2e_fail "the host could not read the menu"
    [ "$actual" = "$expected" ] || e2e_fail "the host's menu differs:
$(diff <(echo "$expected") <(echo "$actual"))"
    # There is a notification area: the no-tray notice has nothing to say.
    e2e_no_window "提示" || e2e_fail "the no-tray notice was shown beside a StatusNotifierItem host"

    $HOST context 1000 12
    sleep 0.5
    e2e_no_window "主菜单" || e2e_fail "the program popped up a menu of its own"

    hide_console "Lexarion - [Kim]"
    [ "$(menu_entry "Lexarion控制台")" = "Lexarion控制台(_C)...	on" ] ||
        e2e_fail "the console's item is off while the console is hidden"
    $HOST click "Lexarion控制台"
    e2e_wait_window "Lexarion - [Kim]" 5 >/dev/null
    [ "$(menu_entry "Lexarion控制台")" = "Lexarion控制台(_C)...	off" ] ||
        e2e_fail "the console's item is on while the console shows"

    hide_console "Lexarion - [Kim]"
    $HOST activate 1000 12
    e2e_wait_window "Lexarion - [Kim]" 5 >/dev/null
}

# An item chosen in the host's menu runs its command. While the about box it opened is up the
# menu has nothing to choose, and a click the host sends anyway does nothing; afterwards 退出
# ends the program with the normal shutdown.
case_about_then_exit() {
    login_with_host Lou
    local about
    $HOST click "关于本软件"
    about=$(e2e_wait_window "关于本软件" 5)
    e2e_shot "$E2E_TMP/about-from-host.png"
    local shown
    shown=$($HOST menu) || e2e_fail "the host could not read the menu"
    if grep -q $'\ton$' <<<"$shown"; then
        e2e_fail "items can be chosen while the about box is open: $shown"
    fi
    $HOST click "退出"
    sleep 1
    kill -0 "$PROGRAM_PID" 2>/dev/null || e2e_fail "退出 ended the program over the about box"
    e2e_key "$about" Escape
    e2e_wait_no_window "关于本软件"
    [ "$(menu_entry "退出")" = "退出(_E)	on" ] || e2e_fail "退出 stays off after the about box"
    $HOST click "退出"
    e2e_expect_saved_end Lou
}

# A session bus without a host, beside an XEmbed notification area (trayer), as on most X11
# desktops: the program pops up its own menu at the click.
case_xembed_beside_a_bus() {
    e2e_begin
    e2e_private_session_bus
    e2e_desktop
    e2e_start
    e2e_log_in Max >/dev/null
    local icon
    icon=$(e2e_wait_tray_icon)
    e2e_click "$icon" 11 11 3
    e2e_wait_window "主菜单" 5 >/dev/null
    xdotool key Escape
    e2e_wait_no_window "主菜单"
}

"case_$1"
echo "PASS: $1"
