#!/usr/bin/env bash
# The statistics window "学习统计" end to end, over a study log seeded relative to the clock.
# Usage: stats_e2e.sh CASE (see the functions below).
source "$(dirname "$0")/harness.sh"

# The strongest shade of the calendar and the colour of the "良好" columns: the WindowsXP
# skin's focus border colour (15820564).
ACCENT='#1467F1'

# A review of WORD graded RATING, DAYS days and a minute before now.
log_line() {
    local days=$1 word=$2 rating=$3 time fields
    time=$(date -d "@$(($(date +%s) - days * 86400 - 60))" '+%Y-%m-%dT%H:%M:%S.000%:z')
    fields="$time"$'\t'"Graded"$'\t'"$rating"$'\t'"cet-4.wsl"$'\t'"$word"$'\t'"1500"$'\t'
    printf '%s%s\n' "$fields" "$(e2e_fnv1a "$fields")"
}

# Three days in a row up to today (three reviews today), and one day before a gap.
seed_log() {
    local user=$1
    mkdir -p "$PROGRAM/users/$user"
    {
        echo '# Lexarion study log 1'
        log_line 5 abandon 3
        log_line 2 abandon 3
        log_line 1 ability 1
        log_line 0 abandon 3
        log_line 0 ability 4
        log_line 0 able 1
    } >"$PROGRAM/users/$user/studylog.txt"
}

# How many pixels of the window have exactly the colour given.
count_colour() {
    local window=$1 colour=$2 shot="$E2E_TMP/window-$RANDOM.png"
    import -window "$window" "$shot"
    convert "$shot" -fill black +opaque "$colour" -fill white -opaque "$colour" -format '%[fx:int(mean*w*h+0.5)]' info:
}

# The console's "学习统计" button, under its six large buttons (the WindowsXP frame's client
# starts at 4, 30).
open_from_console() {
    local console=$1
    e2e_focus "$console"
    e2e_click "$console" 208 413
    e2e_wait_window "学习统计" 10
}

# The seeded log from the console: the calendar (today's cell in the strongest shade) and the
# columns are drawn in the skin's colour; Esc closes the window and it opens again. The figures
# themselves are read from the same window offscreen (statsform_test).
case_console_seeded() {
    e2e_begin
    seed_log Sam
    e2e_start
    local console stats pixels
    console=$(e2e_log_in Sam)
    stats=$(open_from_console "$console")
    sleep 1
    [ -n "${E2E_SHOTS:-}" ] && e2e_shot "$E2E_SHOTS/stats-console.png"
    pixels=$(count_colour "$stats" "$ACCENT")
    # Today's cell of the calendar alone is a square of at least 12 × 12.
    [ "$pixels" -ge 144 ] || e2e_fail "only $pixels pixels in the skin's colour"
    e2e_key "$stats" Escape
    for _ in $(seq 100); do
        e2e_no_window "学习统计" && break
        sleep 0.05
    done
    e2e_no_window "学习统计" || e2e_fail "Esc did not close the statistics"
    # The window opens again, brought up to date.
    stats=$(open_from_console "$console")
    [ -n "$stats" ] || e2e_fail "no second opening"
}

# A user without a log: the window explains how to fill it and draws no chart.
case_empty_log() {
    e2e_begin
    e2e_start
    local console stats pixels
    console=$(e2e_log_in Eve)
    stats=$(open_from_console "$console")
    sleep 1
    [ -n "${E2E_SHOTS:-}" ] && e2e_shot "$E2E_SHOTS/stats-empty.png"
    pixels=$(count_colour "$stats" "$ACCENT")
    [ "$pixels" -lt 144 ] || e2e_fail "$pixels pixels in the skin's colour over an empty log"
}

# The tray menu's "学习统计(&J)..." opens the same window.
case_tray_menu() {
    e2e_begin
    e2e_desktop
    seed_log Tia
    e2e_start
    local icon
    e2e_log_in Tia >/dev/null
    icon=$(e2e_wait_tray_icon)
    e2e_click "$icon" 11 11 3
    e2e_wait_window "主菜单" 5 >/dev/null
    xdotool key j
    e2e_wait_window "学习统计" 10 >/dev/null
}

"case_$1"
