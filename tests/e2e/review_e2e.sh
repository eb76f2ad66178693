#!/usr/bin/env bash
# The review window on a desktop, end to end, over a study log written beforehand.
# Usage: review_e2e.sh CASE (see the functions below).
source "$(dirname "$0")/harness.sh"

# The 32-bit FNV-1a hash of "$1", as the study log's check field has it.
fnv1a() {
    local hash=2166136261 byte
    for byte in $(printf '%s' "$1" | od -An -v -tu1); do
        hash=$(((hash ^ byte) * 16777619 & 0xFFFFFFFF))
    done
    printf '%08x' "$hash"
}

# One line of the log: TIME RATING WORD, graded in the list cet-4.wsl.
log_line() {
    local body
    body=$(printf '%s\tGraded\t%s\tcet-4.wsl\t%s\t1000\t' "$1" "$2" "$3")
    printf '%s%s\n' "$body" "$(fnv1a "$body")"
}

# The Graded lines of the log after the seeded ones: "WORD RATING" each.
graded_after_seed() {
    tail -n +4 "$PROGRAM/users/$1/studylog.txt" | awk -F'\t' '$2 == "Graded" { print $5, $3 }'
}

# Logs Rae, the last user, in at the started program; prints the console's window.
log_in_rae() {
    e2e_key "$(e2e_wait_window "Lexarion用户登陆")" Return
    e2e_wait_window "Lexarion - [Rae]" 15
}

# Clicks the console's due line, which sits below the buttons, right of the version, in its
# client area; prints the review window.
open_review() {
    local frame_top
    frame_top=$(($(xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p') - 410 - 4))
    e2e_click "$1" 200 $((frame_top + 380))
    e2e_wait_window "复习" 10
}

# Esc closes the review window; its last grade is then in the log.
close_review() {
    e2e_key "$1" Escape
    for _ in $(seq 100); do
        e2e_no_window "复习" && return
        sleep 0.05
    done
    e2e_fail "the review window is still open"
}

# Two words learnt long ago are due, a third waits in the new-word book. The console says how
# many; its line opens "复习"; three words graded with the keys, the last taken back with Ctrl+Z
# and graded again; Esc closes; the log holds the grades, the taken-back one not.
case_grade_three() {
    e2e_begin
    e2e_desktop
    e2e_write "config.ini" $'[General]\r\nLastUser=Rae\r\n'
    e2e_write "users/Rae/config.ini" $'[TipOnDaySetting]\r\nShowOnStart=0\r\n'
    printf 'absorb#吸收\r\n' > "$PROGRAM/users/Rae/MyDict.wsl"
    {
        echo "# Lexarion study log 1"
        log_line "2020-01-06T09:00:00.000+08:00" 3 abandon
        log_line "2020-01-06T09:01:00.000+08:00" 1 ability
    } > "$PROGRAM/users/Rae/studylog.txt"
    e2e_start
    local console review
    console=$(log_in_rae)
    sleep 0.5
    e2e_shot "$E2E_TMP/console.png"
    review=$(open_review "$console")
    sleep 0.3
    e2e_shot "$E2E_TMP/review.png"
    e2e_key "$review" space
    e2e_key "$review" 3     # ability, the most at risk: Good
    e2e_key "$review" 1     # abandon: Again
    e2e_key "$review" 2     # absorb, the new word: Hard ...
    e2e_key "$review" ctrl+z # ... taken back
    e2e_key "$review" 4     # absorb: Easy
    sleep 0.3
    e2e_shot "$E2E_TMP/review-relearn.png"
    close_review "$review"
    local graded
    graded=$(graded_after_seed Rae)
    [ "$graded" = $'ability 3\nabandon 1\nabsorb 4' ] || e2e_fail "the log's grades: $graded"
    e2e_key "$console" alt+F4
    e2e_expect_saved_end Rae
}

# A learner of long standing: 2,100 words shown before the first grades. The first log-in keeps
# its replay in studylog.snapshot; a word graded after that is the log's tail at the second
# log-in, which takes the rest from the snapshot, unchanged: "复习" goes through the three words
# most at risk first, the tail's between the snapshot's two.
case_snapshot_login() {
    e2e_begin
    e2e_desktop
    e2e_write "config.ini" $'[General]\r\nLastUser=Rae\r\n'
    e2e_write "users/Rae/config.ini" $'[TipOnDaySetting]\r\nShowOnStart=0\r\n'
    local log="$PROGRAM/users/Rae/studylog.txt" snapshot="$PROGRAM/users/Rae/studylog.snapshot"
    {
        echo "# Lexarion study log 1"
        python3 -c '
def fnv1a(data):
    h = 2166136261
    for byte in data:
        h = (h ^ byte) * 16777619 & 0xFFFFFFFF
    return h
for i in range(2100):
    time = "2019-%02d-%02dT%02d:%02d:00.000+08:00" % (1 + i // 200, 1 + i // 10 % 20, 8 + i % 10, i % 60)
    body = "%s\tShown\t0\tcet-4.wsl\tw%d\t-1\t" % (time, i % 100)
    print(body + "%08x" % fnv1a(body.encode()))
'
        log_line "2020-01-06T09:00:00.000+08:00" 3 abandon
        log_line "2020-01-06T09:01:00.000+08:00" 1 ability
    } > "$log"
    e2e_start
    local console review
    console=$(log_in_rae)
    sleep 0.5
    e2e_key "$console" alt+F4
    e2e_expect_saved_end Rae
    [ -s "$snapshot" ] || e2e_fail "no snapshot after a log-in that replayed 2,102 events"
    cp "$snapshot" "$E2E_TMP/snapshot"

    log_line "2020-06-01T09:00:00.000+08:00" 1 absorb >> "$log"
    e2e_start
    console=$(log_in_rae)
    sleep 0.5
    review=$(open_review "$console")
    sleep 0.3
    e2e_key "$review" 3
    e2e_key "$review" 3
    e2e_key "$review" 3
    sleep 0.3
    e2e_shot "$E2E_TMP/review-done.png"
    close_review "$review"
    local graded
    graded=$(tail -n +2105 "$log" | awk -F'\t' '$2 == "Graded" { print $5, $3 }')
    [ "$graded" = $'ability 3\nabsorb 3\nabandon 3' ] || e2e_fail "the log's grades: $graded"
    cmp -s "$snapshot" "$E2E_TMP/snapshot" || e2e_fail "the second log-in made the snapshot anew"
    e2e_key "$console" alt+F4
    e2e_expect_saved_end Rae
}

"case_$1"
