#!/usr/bin/env bash
# The reminder pop-up, the reminder editor, the general settings and the help window, end to end.
# Usage: remind_e2e.sh CASE (see the functions below).
source "$(dirname "$0")/harness.sh"

wait_popup_closed() {
    for _ in $(seq 100); do e2e_no_window "事情提醒" && break; sleep 0.05; done
    e2e_no_window "事情提醒" || e2e_fail "the pop-up did not close"
}

# Fails unless the user's remind.txt holds exactly the text given (as `cat` shows it).
expect_reminders() {
    [ "$(cat "$PROGRAM/users/$1/remind.txt")" = "$2" ] ||
        e2e_fail "not exactly the shown reminders were removed: $(cat "$PROGRAM/users/$1/remind.txt")"
}

# A reminder due at login pops up at the next check; closing it removes it from remind.txt at
# once, while the reminder of a later day stays.
case_popup() {
    e2e_begin
    e2e_write "users/Dan/remind.txt" $'20000101\t0000\tpay the rent\r\n20991231\t0000\tlater on\r\n'
    e2e_start
    local console popup
    console=$(e2e_log_in Dan)
    local logged_in
    logged_in=$(e2e_elapsed_ms)
    popup=$(e2e_wait_window "事情提醒" 15)
    echo "console to pop-up: $(($(e2e_elapsed_ms) - logged_in)) ms"
    [ -n "${E2E_SHOTS:-}" ] && e2e_shot "$E2E_SHOTS/popup.png"
    grep -q "pay the rent" "$PROGRAM/users/Dan/remind.txt" || e2e_fail "purged before closing"
    e2e_key "$popup" Escape
    wait_popup_closed
    # Written at the close, not only at shutdown.
    ! grep -q "pay the rent" "$PROGRAM/users/Dan/remind.txt" || e2e_fail "the due reminder is still in the file"
    grep -q "later on" "$PROGRAM/users/Dan/remind.txt" || e2e_fail "the later reminder was lost"
    # It does not come back.
    sleep 11
    e2e_no_window "事情提醒" || e2e_fail "the pop-up opened again"
    e2e_key "$console" alt+F4
    e2e_expect_saved_end Dan
    grep -q "later on" "$PROGRAM/users/Dan/remind.txt" || e2e_fail "the later reminder was lost at shutdown"
}

# The program's clock, moved by libfaketime: the file holds the offset from the real clock, read
# again every second; monotonic time (the timers) is left alone.
FAKETIME_LIBRARY=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
set_program_clock() { # the local time the program is to see now, as `date -d` reads it
    echo "$(($(date -d "$1" +%s) - $(date +%s)))" | sed 's/^[0-9]/+&/' > "$E2E_TMP/faketime"
    sleep 1.2 # the library's cache
}

# Starts the program with its clock at the given local time.
start_at_program_clock() {
    [ -e "$FAKETIME_LIBRARY" ] || e2e_fail "libfaketime missing (Debian package faketime)"
    set_program_clock "$1"
    E2E_WRAPPER=(env LD_PRELOAD="$FAKETIME_LIBRARY" FAKETIME_TIMESTAMP_FILE="$E2E_TMP/faketime"
        FAKETIME_CACHE_DURATION=1 FAKETIME_DONT_FAKE_MONOTONIC=1)
    e2e_start
    unset E2E_WRAPPER
}

# Two reminders, "first" at 09:00 and "second" at 09:01 of a day (and the lines given after
# them), for a user who logs in at 08:59:50; the pop-up opens with "first" at 09:00, and the clock
# is then put at 09:00:05. Sets the caller's console and popup.
log_in_before_first_reminder() {
    e2e_begin
    e2e_write "users/$1/remind.txt" $'20300601\t0900\tfirst\r\n20300601\t0901\tsecond\r\n'"${2:-}"
    start_at_program_clock "2030-06-01 08:59:50"
    console=$(e2e_log_in "$1")
    popup=$(e2e_wait_window "事情提醒" 15)
    set_program_clock "2030-06-01 09:00:05"
}

# Between reminders the program sleeps until the next one's minute: a reminder of 09:00 for a user
# logged in at 08:59:40 is not shown before 09:00 and pops up within a second or two of it; the
# reminder of the next day stays in the file.
case_on_time() {
    e2e_begin
    e2e_write "users/Ann/remind.txt" $'20300601\t0900\ton time\r\n20300602\t0900\ttomorrow\r\n'
    start_at_program_clock "2030-06-01 08:59:40"
    local console popup
    console=$(e2e_log_in Ann)
    # 09:00 of the program's clock on the real clock, from the offset libfaketime reads.
    local due=$((($(date -d "2030-06-01 09:00:00" +%s) - $(cat "$E2E_TMP/faketime")) * 1000))
    now_ms() { echo $(($(date +%s%N) / 1000000)); }
    [ $((due - $(now_ms))) -gt 3000 ] || e2e_fail "the log-in took too long to see the wait"
    while [ $((due - $(now_ms))) -gt 1000 ]; do sleep 0.2; done
    e2e_no_window "事情提醒" || e2e_fail "the pop-up opened before 09:00"
    popup=$(e2e_wait_window "事情提醒" 10)
    local late=$(($(now_ms) - due))
    echo "pop-up after 09:00: ${late} ms"
    [ "$late" -lt 2500 ] || e2e_fail "the pop-up came ${late} ms after its minute"
    e2e_key "$popup" Escape
    wait_popup_closed
    expect_reminders Ann $'20300602\t0900\ttomorrow\r'
    e2e_key "$console" alt+F4
    e2e_expect_saved_end Ann
}

# A reminder that falls due while the pop-up is open joins its pages and is shown before closing
# the pop-up removes it; nothing is removed unseen. The clock is moved instead of waiting for two
# real minutes.
case_due_while_open() {
    local console popup
    log_in_before_first_reminder Gus $'20991231\t0800\tlater on\r\n'
    # The reminder's text, and whether 向后 turns to another page.
    shown() { import -window "$popup" -crop 328x124+26+80 -depth 8 rgb:- 2>/dev/null | md5sum; }
    local first
    sleep 0.3
    first=$(shown)
    e2e_click "$popup" 250 238 # 向后
    sleep 0.3
    [ "$(shown)" = "$first" ] || e2e_fail "the second reminder was shown before it fell due"
    set_program_clock "2030-06-01 09:01:05"
    sleep 11 # the next check
    e2e_click "$popup" 250 238 # 向后
    sleep 0.3
    [ -n "${E2E_SHOTS:-}" ] && e2e_shot "$E2E_SHOTS/popup-second.png"
    [ "$(shown)" != "$first" ] || e2e_fail "the reminder that fell due meanwhile is not in the pop-up"
    e2e_key "$popup" Escape
    wait_popup_closed
    expect_reminders Gus $'20991231\t0800\tlater on\r'
    e2e_key "$console" alt+F4
    e2e_expect_saved_end Gus
}

# The pop-up shows "first"; "second" falls due a minute later and joins its pages, which the page
# count tells; Esc, never having turned to it, removes "first" only, and "second" pops up next.
case_unseen_stays() {
    local console popup count
    log_in_before_first_reminder Hal
    # The page count, at the frame's top right.
    pages() { import -window "$popup" -crop 128x22+226+52 -depth 8 rgb:- 2>/dev/null | md5sum; }
    sleep 0.3
    count=$(pages)
    set_program_clock "2030-06-01 09:01:05"
    sleep 12 # the next check
    [ -n "${E2E_SHOTS:-}" ] && e2e_shot "$E2E_SHOTS/popup-two-pages.png"
    [ "$(pages)" != "$count" ] || e2e_fail "the page count does not tell of the second reminder"
    e2e_key "$popup" Escape
    wait_popup_closed
    expect_reminders Hal $'20300601\t0901\tsecond\r'
    # The reminder never seen comes at the next check, and goes when that pop-up is closed.
    popup=$(e2e_wait_window "事情提醒" 15)
    e2e_click "$popup" 340 238 # 关闭
    wait_popup_closed
    expect_reminders Hal ""
    e2e_key "$console" alt+F4
    e2e_expect_saved_end Hal
}

# A remind.txt holding bytes the program cannot write back as they were: the original is set
# aside and the user told so as the file is read at the login, not in a box at the exit.
case_set_aside_at_login() {
    e2e_begin
    local original=$'\xff\xfe\x80 not a reminder\r\n20991231\t0800\tkeep me\r\n'
    e2e_write "users/Ivy/remind.txt" "$original"
    e2e_start
    local box console
    e2e_submit_login Ivy
    box=$(e2e_wait_window "信息" 15)
    [ -n "${E2E_SHOTS:-}" ] && e2e_shot "$E2E_SHOTS/set-aside.png"
    [ "$(cat "$PROGRAM/users/Ivy/remind.txt.bak")" = "$(printf '%s' "$original")" ] ||
        e2e_fail "the original was not set aside at the login"
    e2e_key "$box" Return
    console=$(e2e_wait_window "Lexarion - [Ivy]" 15)
    e2e_key "$console" alt+F4
    # A box at the exit would hold the program up.
    e2e_expect_saved_end Ivy
    grep -q "keep me" "$PROGRAM/users/Ivy/remind.txt" || e2e_fail "the reminder was lost"
}

# Console button 4 opens the reminder editor; a reminder made there is in remind.txt as soon as
# the editor closes.
case_editor() {
    e2e_begin
    e2e_start
    local console editor
    console=$(e2e_log_in Eve)
    e2e_click "$console" 118 374 # 提醒功能设置
    editor=$(e2e_wait_window "Lexarion - [提醒设置]")
    e2e_click "$editor" 256 334 # 新建
    sleep 0.3
    [ -n "${E2E_SHOTS:-}" ] && e2e_shot "$E2E_SHOTS/editor.png"
    e2e_key "$editor" Escape
    for _ in $(seq 100); do e2e_no_window "Lexarion - [提醒设置]" && break; sleep 0.05; done
    e2e_no_window "Lexarion - [提醒设置]" || e2e_fail "the editor did not close"
    grep -q "$(date +%Y%m%d)" "$PROGRAM/users/Eve/remind.txt" ||
        e2e_fail "the new reminder was not saved: $(cat "$PROGRAM/users/Eve/remind.txt")"
    e2e_key "$console" alt+F4
    e2e_expect_saved_end Eve
}

# Console button 5 opens the general settings; choosing "Jade" and OK redraws the console in
# Jade at once and stores the choice.
case_settings_skin() {
    e2e_begin
    e2e_start
    local console settings before after
    console=$(e2e_log_in Fay)
    before=$(e2e_pixel "$console" 200 12)
    e2e_click "$console" 298 374 # 通用设置
    settings=$(e2e_wait_window "Lexarion - [通用设置]")
    [ -n "${E2E_SHOTS:-}" ] && e2e_shot "$E2E_SHOTS/settings.png"
    e2e_click "$settings" 60 102 # "Jade", the first skin
    sleep 0.3
    [ -n "${E2E_SHOTS:-}" ] && e2e_shot "$E2E_SHOTS/settings-jade.png"
    e2e_click "$settings" 312 406 # 确定
    for _ in $(seq 100); do e2e_no_window "Lexarion - [通用设置]" && break; sleep 0.05; done
    e2e_no_window "Lexarion - [通用设置]" || e2e_fail "the settings did not close"
    [ "$(e2e_setting Fay SkinFolder)" = Jade ] ||
        e2e_fail "the skin was not stored: $(cat "$PROGRAM/users/Fay/"config*.ini)"
    sleep 0.5
    after=$(e2e_pixel "$console" 200 12)
    [ -n "${E2E_SHOTS:-}" ] && e2e_shot "$E2E_SHOTS/console-jade.png"
    [ "$before" != "$after" ] || e2e_fail "the console's title bar kept its colour $before"
    e2e_key "$console" alt+F4
    e2e_expect_saved_end Fay
}

# "帮助" shows the help pages in the program's own window, browser or not.
case_help() {
    e2e_begin
    e2e_start
    local console help
    console=$(e2e_log_in Gus)
    # "帮助" follows 今日学习 and the six study buttons.
    e2e_key "$console" Tab Tab Tab Tab Tab Tab Tab space
    help=$(e2e_wait_window "Lexarion - [帮助]")
    [ -n "${E2E_SHOTS:-}" ] && e2e_shot "$E2E_SHOTS/help.png"
    e2e_key "$console" alt+F4
    e2e_expect_saved_end Gus
}

"case_$1"
