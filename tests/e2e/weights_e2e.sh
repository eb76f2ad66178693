#!/usr/bin/env bash
# The learner's own memory weights end to end: the general settings' 复习 page fits them to the
# study log in the real program and OK keeps them in the user's settings.
# Usage: weights_e2e.sh CASE (see the functions below).
source "$(dirname "$0")/harness.sh"

# A review of WORD graded RATING, DAYS days before now.
log_line() {
    local days=$1 word=$2 rating=$3 time fields
    time=$(date -d "@$(($(date +%s) - days * 86400 - 3600))" '+%Y-%m-%dT%H:%M:%S.000%:z')
    fields="$time"$'\t'"Graded"$'\t'"$rating"$'\t'"cet-4.wsl"$'\t'"$word"$'\t'"1500"$'\t'
    printf '%s%s\n' "$fields" "$(e2e_fnv1a "$fields")"
}

# 120 words learnt 40 days ago and reviewed 2, 10 and 30 days after: 360 reviews on later days,
# one in seven forgotten. The log is written in the order of the reviews.
seed_log() {
    local user=$1 day word rating n
    mkdir -p "$PROGRAM/users/$user"
    {
        echo '# Lexarion study log 1'
        for day in 40 38 30 10; do
            for n in $(seq 120); do
                word="word$n"
                rating=3
                [ "$day" != 40 ] && [ $(((n + day) % 7)) = 0 ] && rating=1
                log_line "$day" "$word" "$rating"
            done
        done
    } >"$PROGRAM/users/$user/studylog.txt"
}

# 通用设置 from the console, the 复习 tab, "按我的记录优化", then 确定: the fitted weights are
# the user's, 21 numbers in her settings.
case_fit_on_the_review_page() {
    e2e_begin
    seed_log Uma
    e2e_start
    local console settings weights
    console=$(e2e_log_in Uma)
    e2e_click "$console" 298 374 # 通用设置
    settings=$(e2e_wait_window "Lexarion - [通用设置]")
    e2e_click "$settings" 334 48 # 复习
    sleep 2
    e2e_click "$settings" 70 278 # 按我的记录优化
    sleep 8
    [ -n "${E2E_SHOTS:-}" ] && e2e_shot "$E2E_SHOTS/settings-weights.png"
    e2e_click "$settings" 312 406 # 确定
    e2e_wait_no_window "Lexarion - [通用设置]"
    weights=$(grep '^MemoryWeights=' "$PROGRAM/users/Uma/config.ini" | cut -d= -f2 | tr -d '\r')
    [ "$(echo "$weights" | wc -w)" = 21 ] ||
        e2e_fail "no fitted weights kept: $(cat "$PROGRAM/users/Uma/config.ini")"
    e2e_key "$console" alt+F4
    e2e_expect_saved_end Uma
}

"case_$1"
