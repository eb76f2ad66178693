#!/usr/bin/env bash
# What keeps the user's work safe, end to end: one copy per user, a display that goes away, saves
# that fail, hand-written and overdue reminders, the keys that close every window, a huge tip.
# Usage: safety_e2e.sh CASE (see the functions below).
source "$(dirname "$0")/harness.sh"

REMIND_BUTTON=(118 374) # the console's 提醒功能设置
NEW_BUTTON=(256 334)    # the reminder editor's 新建

wait_gone() {
    local name=$1
    for _ in $(seq 100); do e2e_no_window "$name" && return 0; sleep 0.05; done
    e2e_fail "the window '$name' did not close"
}

# Starts another copy of the program beside the running one; its process id in SECOND_PID.
start_second() {
    QT_QPA_PLATFORM=xcb "$PROGRAM/lexarion" >"$E2E_TMP/stdout2" 2>"$E2E_TMP/stderr2" &
    SECOND_PID=$!
}

wait_pid_exit() {
    local pid=$1 code=0
    for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    kill -0 "$pid" 2>/dev/null && e2e_fail "process $pid did not end"
    wait "$pid" || code=$?
    echo "$code"
}

# A second start logged in as the same user brings the first copy's console to the front and
# ends; another user runs beside it; a copy killed outright leaves no lock that blocks.
case_second_copy() {
    e2e_begin
    e2e_start
    local console first login code
    console=$(e2e_log_in Ann)
    first=$PROGRAM_PID
    start_second
    login=$(e2e_wait_window "Lexarion用户登陆")
    e2e_replace_text "$login" Ann
    e2e_key "$login" Return
    code=$(wait_pid_exit "$SECOND_PID")
    [ "$code" = 0 ] || e2e_fail "the second copy ended with $code"
    kill -0 "$first" || e2e_fail "the first copy ended"
    [ "$(e2e_window_ids "Lexarion - [Ann]" | wc -l)" = 1 ] || e2e_fail "two consoles for Ann"
    # The first copy's console has come forward and has the keyboard.
    e2e_wait_focus "$console" 3

    # Another user of the same program folder runs normally beside it.
    start_second
    PROGRAM_PID=$SECOND_PID
    local bob
    bob=$(e2e_log_in Bob)
    e2e_key "$bob" alt+F4
    e2e_expect_saved_end Bob

    # Killed outright, the first copy leaves its lock file behind, which blocks nothing.
    kill -KILL "$first"
    wait "$first" 2>/dev/null || true
    [ -e "$PROGRAM/users/Ann/.lexarion.lock" ] || e2e_fail "no lock file in the user's folder"
    e2e_start
    console=$(e2e_log_in Ann)
    e2e_key "$console" alt+F4
    e2e_expect_saved_end Ann
}

# The X server goes away while the program runs: "LastUser" and a reminder made in the editor
# are on the disk, each written as it was made, and the text typed last, still waiting for the
# typing to pause, is saved by the program's exit handler, through the code-page converters of a
# reminder file in GB18030.
case_display_lost() {
    e2e_begin
    e2e_write "config.ini" $'[General]\r\nLastUser=Someone\r\n'
    mkdir -p "$PROGRAM/users/Cy"
    printf '20991231\t0800\t看牙医\r\n' | iconv -f UTF-8 -t GB18030 >"$PROGRAM/users/Cy/remind.txt"
    e2e_start
    local console editor
    console=$(e2e_log_in Cy)
    e2e_click "$console" "${REMIND_BUTTON[@]}"
    editor=$(e2e_wait_window "Lexarion - [提醒设置]")
    e2e_click "$editor" "${NEW_BUTTON[@]}"
    sleep 0.3
    e2e_click "$editor" 275 237 # the text box
    e2e_key "$editor" ctrl+a
    e2e_type "$editor" "typed last"
    flock "$E2E_DISPLAY_LOCK"
    kill "$XVFB_PID"
    wait "$XVFB_PID" 2>/dev/null || true
    flock -u "$E2E_DISPLAY_LOCK"
    XVFB_PID=
    # Waited for by this shell, the program's parent, which alone learns how it ended.
    e2e_wait_exit 10
    echo "exit code after the display went: $EXIT_CODE"
    # The exit handler saves through the text converters, which must still be there.
    [ "$EXIT_CODE" -lt 128 ] ||
        e2e_fail "the program died of signal $((EXIT_CODE - 128)) as the display went"
    grep -q "LastUser=Cy" "$PROGRAM/config.ini" ||
        e2e_fail "LastUser lost: $(cat "$PROGRAM/config.ini")"
    local reminders
    reminders=$(iconv -f GB18030 -t UTF-8 "$PROGRAM/users/Cy/remind.txt")
    grep -q "$(date +%Y%m%d).*typed last" <<<"$reminders" ||
        e2e_fail "the reminder typed last was lost: $reminders"
    grep -q "看牙医" <<<"$reminders" || e2e_fail "the older reminder was lost: $reminders"
}

# A reminder file the user made read-only, and one that links out of the user's folder (which is
# not read either): neither is written, and the user is told which file and why, once.
case_failed_saves() {
    e2e_begin
    e2e_write "users/Dee/remind.txt" $'20991231\t0800\tkeep me\r\n'
    chmod 444 "$PROGRAM/users/Dee/remind.txt"
    e2e_write "outside.txt" $'20991231\t0800\tsomebody else\r\n'
    mkdir -p "$PROGRAM/users/Eli"
    ln -s "$PROGRAM/outside.txt" "$PROGRAM/users/Eli/remind.txt"
    local user console editor box login
    for user in Dee Eli; do
        e2e_start
        if [ "$user" = Eli ]; then
            # Told at the login already, when the reminders are read.
            login=$(e2e_wait_window "Lexarion用户登陆")
            e2e_replace_text "$login" "$user"
            e2e_key "$login" Return
            box=$(e2e_wait_window "读取失败" 15)
            [ -n "${E2E_SHOTS:-}" ] && e2e_shot "$E2E_SHOTS/unread-$user.png"
            e2e_key "$box" Return
            console=$(e2e_wait_window "Lexarion - [$user]" 15)
        else
            console=$(e2e_log_in "$user")
        fi
        e2e_click "$console" "${REMIND_BUTTON[@]}"
        editor=$(e2e_wait_window "Lexarion - [提醒设置]")
        e2e_click "$editor" "${NEW_BUTTON[@]}"
        if [ "$user" = Dee ]; then
            box=$(e2e_wait_window "保存失败" 10)
            [ -n "${E2E_SHOTS:-}" ] && e2e_shot "$E2E_SHOTS/failed-save-$user.png"
            e2e_key "$box" Return
            wait_gone "保存失败"
        fi
        sleep 0.3
        e2e_no_window "保存失败" || e2e_fail "told twice"
        e2e_key "$editor" Escape
        wait_gone "Lexarion - [提醒设置]"
        # Told once: the shutdown's save of the same file says nothing more.
        e2e_key "$console" alt+F4
        e2e_expect_saved_end "$user"
        grep -q "保存失败\|无法保存" "$E2E_TMP/stderr" || e2e_fail "nothing on the error output"
    done
    [ "$(cat "$PROGRAM/users/Dee/remind.txt")" = $'20991231\t0800\tkeep me\r' ] ||
        e2e_fail "the read-only file changed"
    [ "$(cat "$PROGRAM/outside.txt")" = $'20991231\t0800\tsomebody else\r' ] ||
        e2e_fail "the file outside was written"
    [ -L "$PROGRAM/users/Eli/remind.txt" ] || e2e_fail "the link was replaced"
}

# Reminders written by hand in other forms are read, what the program cannot read stays in the
# file, and a reminder missed yesterday pops up at start-up.
case_handwritten_overdue() {
    e2e_begin
    local yesterday
    yesterday=$(date -d yesterday +%Y%m%d)
    e2e_write "users/Fay/remind.txt" "# my reminders"$'\r\n'"$yesterday"$'\t2300\tmissed yesterday\r\n'"$yesterday 930 with blanks"$'\r\n20991231\t0800\tlater on\r\n'
    e2e_start
    local console popup
    console=$(e2e_log_in Fay)
    popup=$(e2e_wait_window "事情提醒" 5)
    [ -n "${E2E_SHOTS:-}" ] && e2e_shot "$E2E_SHOTS/overdue.png"
    # Both pages seen, so the close removes both.
    e2e_click "$popup" 250 238 # 向后
    sleep 0.3
    e2e_key "$popup" Escape
    wait_gone "事情提醒"
    local file
    file=$(tr -d '\r' <"$PROGRAM/users/Fay/remind.txt")
    [ "$file" = $'# my reminders\n20991231\t0800\tlater on' ] || e2e_fail "remind.txt is now: $file"
    e2e_key "$console" alt+F4
    e2e_expect_saved_end Fay
}

# Without a window manager the program's keys close its windows: Esc the login (which ends the
# program), Alt+F4 and Esc the lookup window, the reminder pop-up and the editor; the
# must-remember test meets Alt+F4 with its refusal.
case_close_keys() {
    e2e_begin
    e2e_start
    local login
    login=$(e2e_wait_window "Lexarion用户登陆")
    e2e_key "$login" Escape
    e2e_wait_exit
    [ "$EXIT_CODE" = 0 ] || e2e_fail "exit code $EXIT_CODE after Esc at the login"

    e2e_write "users/Gus/remind.txt" $'20000101\t0000\tdue\r\n'
    e2e_write "Dicts/All.wsl" $'abandon#v. give up\r\n'
    e2e_write "Dicts/All_cn.idx" $'give up#abandon\r\n'
    e2e_write "users/Gus/config.ini" $'[MustRememberSetting]\r\nEnableMustRemember=1\r\n'
    e2e_start
    login=$(e2e_wait_window "Lexarion用户登陆")
    e2e_replace_text "$login" Gus
    e2e_key "$login" Return
    local test console reminder window box
    test=$(e2e_wait_window "不得不记单词" 15)
    console=$(e2e_wait_window "Lexarion - [Gus]" 15)
    # The overdue reminder pops up over the test and takes the keyboard once drawn; the keys
    # below go to the test only after that, so that none of them lands in the pop-up.
    reminder=$(e2e_wait_window "事情提醒" 15)
    e2e_wait_focus "$reminder"
    e2e_key "$test" alt+F4
    box=$(e2e_wait_window "不能退出" 5)
    e2e_key "$box" Return
    wait_gone "不能退出"
    [ -n "$(e2e_window_ids "不得不记单词")" ] || e2e_fail "the must-remember test closed"
    e2e_type "$test" abandon
    e2e_key "$test" Return Escape
    wait_gone "不得不记单词"
    e2e_key "$reminder" alt+F4
    wait_gone "事情提醒"
    # 单词速查 has the keyboard after three Tabs from 今日学习, and keeps it when the lookup
    # closes.
    local to_lookup=(Tab Tab Tab space)
    for key in alt+F4 Escape; do
        e2e_key "$console" "${to_lookup[@]}"
        window=$(e2e_wait_window "单词速查" 10)
        e2e_key "$window" "$key"
        wait_gone "单词速查"
        to_lookup=(space)
        e2e_click "$console" "${REMIND_BUTTON[@]}"
        window=$(e2e_wait_window "Lexarion - [提醒设置]")
        e2e_key "$window" "$key"
        wait_gone "Lexarion - [提醒设置]"
    done
    e2e_key "$console" alt+F4
    e2e_expect_saved_end Gus
}

# A tip file of a gigabyte: the tip window opens at once and says the file is too large.
case_huge_tip() {
    e2e_begin
    e2e_write "config.ini" $'[General]\r\nLastUser=Hal\r\n'
    e2e_write "users/Hal/config.ini" $'[TipOnDaySetting]\r\nShowOnStart=1\r\nTipIndex=-1\r\n'
    truncate -s 1G "$PROGRAM/Tips/01.txt"
    e2e_start
    local login tip console from
    login=$(e2e_wait_window "Lexarion用户登陆")
    from=$(e2e_now_ms)
    e2e_key "$login" Return
    tip=$(e2e_wait_window "Lexarion - [每日英语]" 15)
    echo "login to tip window: $(($(e2e_now_ms) - from)) ms"
    local peak
    peak=$(awk '/VmHWM/ {print $2}' "/proc/$PROGRAM_PID/status")
    echo "peak memory: $((peak / 1024)) MB"
    [ "$peak" -lt 400000 ] || e2e_fail "peak memory $peak kB"
    [ -n "${E2E_SHOTS:-}" ] && e2e_shot "$E2E_SHOTS/huge-tip.png"
    e2e_key "$tip" Escape
    console=$(e2e_wait_window "Lexarion - [Hal]")
    e2e_key "$console" alt+F4
    e2e_expect_saved_end Hal
}

"case_$1"
echo "PASS: $1"
