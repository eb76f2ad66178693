#!/usr/bin/env bash
# The window 今日学习 on a desktop, end to end: the console's large button, a card answered with
# the keys, the study log.
# Usage: daily_e2e.sh CASE (see the functions below).
source "$(dirname "$0")/harness.sh"

# The Graded lines of Una's log: "WORD RATING".
graded() {
    awk -F'\t' '$2 == "Graded" { print $5, $3 }' "$PROGRAM/users/Una/$E2E_LOG"
}

# A new user over a list of five words and the shipped dictionary: Space on the console, whose
# keys are on 今日学习, opens the window with the list's first word shown; Enter asks it, 1 answers
# it and the log holds the grade at once; Esc ends with the answer kept, and the program ends
# saved.
case_console_button() {
    e2e_begin
    e2e_desktop
    e2e_use_shipped_dictionary
    printf ';测试\r\napple#n. 苹果\r\nbread#n. 面包\r\nchair#n. 椅子\r\nhouse#n. 房子\r\nriver#n. 河\r\n' \
        | iconv -f UTF-8 -t GB18030 > "$PROGRAM/Dicts/cet-4.wsl"
    e2e_write "users/Una/config.ini" $'[TipOnDaySetting]\r\nShowOnStart=0\r\n[General]\r\nDictionaryFile=cet-4.wsl\r\n'
    e2e_start
    local console daily
    console=$(e2e_log_in Una)
    sleep 0.5
    [ -n "${E2E_SHOTS:-}" ] && e2e_shot "$E2E_SHOTS/console.png"
    e2e_key "$console" space
    daily=$(e2e_wait_window "今日学习" 10)
    sleep 0.5
    [ -n "${E2E_SHOTS:-}" ] && e2e_shot "$E2E_SHOTS/daily-shown.png"
    [ -z "$(graded)" ] || e2e_fail "a word shown is no answer: $(graded)"
    e2e_key "$daily" Return
    sleep 0.5
    [ -n "${E2E_SHOTS:-}" ] && e2e_shot "$E2E_SHOTS/daily-asked.png"
    e2e_key "$daily" 1
    local line=""
    for _ in $(seq 40); do
        line=$(graded)
        [ -n "$line" ] && break
        sleep 0.1
    done
    # Right is 良好 or 简单, wrong 忘记.
    [[ "$line" =~ ^apple\ [134]$ ]] || e2e_fail "the log after one answer: '$line'"
    sleep 0.3
    [ -n "${E2E_SHOTS:-}" ] && e2e_shot "$E2E_SHOTS/daily-answered.png"
    e2e_key "$daily" Escape
    e2e_wait_no_window "今日学习"
    [ "$(graded)" = "$line" ] || e2e_fail "Esc changed the log: $(graded)"
    e2e_key "$console" alt+F4
    e2e_expect_saved_end Una
}

"case_$1"
