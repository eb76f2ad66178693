#!/usr/bin/env bash
# The review window on a desktop, end to end, over a study log written beforehand.
# Usage: review_e2e.sh CASE (see the functions below).
source "$(dirname "$0")/harness.sh"

# One line of the log: TIME RATING WORD, graded in the list cet-4.wsl.
log_line() {
    local body
    body=$(printf '%s\tGraded\t%s\tcet-4.wsl\t%s\t1000\t' "$1" "$2" "$3")
    printf '%s%s\n' "$body" "$(e2e_fnv1a "$body")"
}

# The Graded and Undone lines this program wrote after the seeded ones (which are in the log
# from before the computers' files): "WORD RATING" or "WORD undone".
graded_after_seed() {
    tail -n +2 "$PROGRAM/users/$1/$E2E_LOG" |
        awk -F'\t' '$2 == "Graded" { print $5, $3 } $2 == "Undone" { print $5, "undone" }'
}

# Logs Rae, the last user, in at the started program; prints the console's window.
log_in_rae() {
    e2e_key "$(e2e_wait_window "Lexarion用户登陆")" Return
    e2e_wait_window "Lexarion - [Rae]" 15
}

# Clicks the console's due line, which sits below the buttons, right of the version, in its
# client area (the picture of 410 rows with the band of 今日学习, 62, let in); prints the review
# window.
open_review() {
    local frame_top
    frame_top=$(($(xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p') - 410 - 62 - 4))
    e2e_click "$1" 200 $((frame_top + 62 + 380))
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
# and graded again; Esc closes; the log holds every grade and the undo after the one taken back.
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
    [ "$graded" = $'ability 3\nabandon 1\nabsorb 2\nabsorb undone\nabsorb 4' ] ||
        e2e_fail "the log's grades: $graded"
    e2e_key "$console" alt+F4
    e2e_expect_saved_end Rae
}

# A learner of long standing: 2,100 words shown before the first grades. The first log-in keeps
# its replay in this computer's snapshot; a word graded after that is the log's tail at the second
# log-in, which takes the rest from the snapshot, unchanged: "复习" goes through the three words
# on their learning steps, the earliest step first, the tail's between the snapshot's two.
case_snapshot_login() {
    e2e_begin
    e2e_desktop
    e2e_write "config.ini" $'[General]\r\nLastUser=Rae\r\n'
    e2e_write "users/Rae/config.ini" $'[TipOnDaySetting]\r\nShowOnStart=0\r\n'
    local log="$PROGRAM/users/Rae/studylog.txt" snapshot="$PROGRAM/users/Rae/studylog-e2e.snapshot"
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

    log_line "2020-01-06T09:05:00.000+08:00" 1 absorb >> "$log"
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
    graded=$(graded_after_seed Rae)
    [ "$graded" = $'ability 3\nabsorb 3\nabandon 3' ] || e2e_fail "the log's grades: $graded"
    cmp -s "$snapshot" "$E2E_TMP/snapshot" || e2e_fail "the second log-in made the snapshot anew"
    e2e_key "$console" alt+F4
    e2e_expect_saved_end Rae
}

# The program's clock, moved by libfaketime: the file holds the offset from the real clock, read
# again every second; monotonic time (the timers) is left alone.
FAKETIME_LIBRARY=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
set_program_clock() { # the moment (seconds since 1970) the program is to see now
    echo "$(($1 - $(date +%s)))" | sed 's/^[0-9]/+&/' > "$E2E_TMP/faketime"
    sleep 1.2 # the library's cache
}

# The console's due line, as pixels.
due_line() {
    local frame_top
    frame_top=$(($(xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p') - 410 - 62 - 4))
    import -window "$1" -crop 250x20+124+$((frame_top + 62 + 370)) -depth 8 rgb:- 2>/dev/null | md5sum
}

# Two known words are due. The first is forgotten ("忘记", back in ten minutes), the second
# graded "良好"; the program is killed at once: both grades are in the log. Restarted nine and a
# half minutes later, nothing is due yet (3 grades nothing), and the review and the console say
# when it comes; left open, the review shows the word when its ten minutes are up, and the
# console's count has changed by then. Graded, taken back with Ctrl+Z (an undo line), the word
# is due again: the review opened anew shows it.
case_forgotten_word_comes_back() {
    [ -e "$FAKETIME_LIBRARY" ] || e2e_fail "libfaketime missing (Debian package faketime)"
    e2e_begin
    e2e_desktop
    e2e_write "config.ini" $'[General]\r\nLastUser=Rae\r\n'
    e2e_write "users/Rae/config.ini" $'[TipOnDaySetting]\r\nShowOnStart=0\r\n'
    {
        echo "# Lexarion study log 1"
        log_line "2020-01-06T09:00:00.000+08:00" 4 abandon
        log_line "2020-01-06T09:01:00.000+08:00" 4 ability
    } > "$PROGRAM/users/Rae/studylog.txt"
    set_program_clock "$(date +%s)"
    E2E_WRAPPER=(env LD_PRELOAD="$FAKETIME_LIBRARY" FAKETIME_TIMESTAMP_FILE="$E2E_TMP/faketime"
        FAKETIME_CACHE_DURATION=1 FAKETIME_DONT_FAKE_MONOTONIC=1)
    e2e_start
    local console review graded forgotten_at
    console=$(log_in_rae)
    review=$(open_review "$console")
    sleep 0.3
    e2e_key "$review" space
    forgotten_at=$(date +%s)
    e2e_key "$review" 1 # abandon, the most at risk: forgotten
    e2e_key "$review" 3 # ability: Good
    sleep 0.3
    kill -KILL "$PROGRAM_PID"
    wait "$PROGRAM_PID" 2>/dev/null || true
    PROGRAM_PID=
    graded=$(graded_after_seed Rae)
    [ "$graded" = $'abandon 1\nability 3' ] || e2e_fail "the log after a kill: $graded"

    set_program_clock $((forgotten_at + 9 * 60 + 45))
    e2e_start
    console=$(log_in_rae)
    review=$(open_review "$console")
    sleep 0.5
    e2e_key "$review" 3 # nothing on show: grades nothing
    [ "$(graded_after_seed Rae)" = "$graded" ] || e2e_fail "a word was due before its step"
    [ -n "${E2E_SHOTS:-}" ] && e2e_shot "$E2E_SHOTS/review-waiting.png"
    local before
    before=$(due_line "$console")
    sleep 20 # the step ends
    [ "$(due_line "$console")" != "$before" ] || e2e_fail "the console's due line did not change"
    [ -n "${E2E_SHOTS:-}" ] && e2e_shot "$E2E_SHOTS/review-step-came.png"
    e2e_key "$review" space 3 # abandon, shown by the open window
    sleep 0.3
    e2e_key "$review" ctrl+z
    sleep 0.3
    close_review "$review"
    review=$(open_review "$console")
    sleep 0.3
    e2e_key "$review" 4 # taken back, abandon is due again
    sleep 0.3
    close_review "$review"
    graded=$(graded_after_seed Rae)
    [ "$graded" = $'abandon 1\nability 3\nabandon 3\nabandon undone\nabandon 4' ] ||
        e2e_fail "the log's grades: $graded"
    e2e_key "$console" alt+F4
    e2e_expect_saved_end Rae
}

"case_$1"
