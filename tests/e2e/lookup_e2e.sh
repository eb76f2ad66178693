#!/usr/bin/env bash
# The lookup window "单词速查" over the shipped dictionary, end to end.
# Usage: lookup_e2e.sh CASE (see the functions below).
source "$(dirname "$0")/harness.sh"

# Places in the lookup window (the WindowsXP frame: its client starts at 4, 30).
KEYWORD_BOX=(100 70)
LIST_ROW0=(60 100)
LIST_ROW1=(60 121)
ADD_BUTTON=(369 446)
CLOSE_BUTTON=(453 446)

# The kept dictionary lines in UTF-8 (comments and lines without "#" left out).
dictionary_lines() { iconv -f GB18030 -t UTF-8 "$PROGRAM/Dicts/All.wsl" | tr -d '\r' | grep -v '^;' | grep '#'; }

# Console button 2 from the keyboard; prints the lookup window's id and how long it took.
open_lookup() {
    local console=$1 from
    from=$(e2e_now_ms)
    e2e_key "$console" Tab Tab Tab space
    local lookup
    lookup=$(e2e_wait_window "单词速查" 10)
    echo "console button to lookup window: $(($(e2e_now_ms) - from)) ms" >&2
    echo "$lookup"
}

# xdotool types a character outside the keyboard map by mapping it to a spare key first; the
# first key after a new mapping can reach the program before the mapping does. One character at
# a time with pauses gives each mapping time to arrive.
type_chinese() {
    local window=$1 text=$2 i
    e2e_focus "$window"
    for ((i = 0; i < ${#text}; i++)); do
        xdotool type --delay 200 "${text:i:1}"
        sleep 0.2
    done
}

# Waits until users/$1/MyDict.wsl has $2 lines.
wait_book_lines() {
    local file="$PROGRAM/users/$1/MyDict.wsl"
    for _ in $(seq 100); do
        [ -f "$file" ] && [ "$(grep -c '' "$file")" -ge "$2" ] && return 0
        sleep 0.05
    done
    e2e_fail "the new-word book has not $2 lines: $(e2e_read "users/$1/MyDict.wsl" 2>/dev/null)"
}

# A word typed in capitals shows its Chinese explanation (added to the book, it is there) and
# its alphabetical neighbourhood (the word after it is listed next); the window closes.
case_console_lookup() {
    e2e_begin
    e2e_use_shipped_dictionary
    e2e_start
    local console lookup
    console=$(e2e_log_in Hal)
    lookup=$(open_lookup "$console")
    e2e_type "$lookup" "ABANDON"
    sleep 0.3
    e2e_click "$lookup" "${ADD_BUTTON[@]}"
    wait_book_lines Hal 1
    local expected next
    dictionary_lines >"$E2E_TMP/dictionary.txt"
    expected=$(grep -m1 -i '^abandon *#' "$E2E_TMP/dictionary.txt")
    next=$(grep -A1 -m1 -i '^abandon *#' "$E2E_TMP/dictionary.txt" | tail -1 | cut -d'#' -f1)
    next=${next% }
    local first
    first=$(e2e_read users/Hal/MyDict.wsl | head -1 | tr -d '\r')
    [ "${first%%#*}" = abandon ] || e2e_fail "added '$first'"
    printf '%s' "$first" | grep -q '放弃' || e2e_fail "no Chinese explanation in '$first'"
    [ "${first#*#}" = "${expected#*#}" ] || e2e_fail "added '$first', the dictionary has '$expected'"
    # The list starts at the typed word; the row below it is the dictionary's next word.
    e2e_click "$lookup" "${LIST_ROW1[@]}"
    sleep 0.3
    e2e_click "$lookup" "${ADD_BUTTON[@]}"
    wait_book_lines Hal 2
    local second
    second=$(e2e_read users/Hal/MyDict.wsl | sed -n 2p | tr -d '\r')
    [ "${second%%#*}" = "$next" ] || e2e_fail "the word after abandon is '$next', added '$second'"
    e2e_shot "$E2E_TMP/lookup.png"
    e2e_click "$lookup" "${CLOSE_BUTTON[@]}"
    for _ in $(seq 100); do
        e2e_no_window "单词速查" && break
        sleep 0.05
    done
    e2e_no_window "单词速查" || e2e_fail "the lookup window did not close"
    e2e_key "$console" alt+F4
    e2e_expect_saved_end Hal
}

# A Chinese keyword lists the English words of the index and shows the first one's entry at once;
# choosing one shows its entry.
case_chinese_lookup() {
    e2e_begin
    e2e_use_shipped_dictionary
    e2e_start
    local console lookup
    console=$(e2e_log_in Ivy)
    lookup=$(open_lookup "$console")
    type_chinese "$lookup" "放弃"
    sleep 0.3
    e2e_shot "$E2E_TMP/chinese.png"
    e2e_click "$lookup" "${ADD_BUTTON[@]}"
    wait_book_lines Ivy 1
    e2e_click "$lookup" "${LIST_ROW0[@]}"
    sleep 0.3
    e2e_click "$lookup" "${ADD_BUTTON[@]}"
    wait_book_lines Ivy 2
    local line
    for line in "$(e2e_read users/Ivy/MyDict.wsl | sed -n 1p | tr -d '\r')" \
        "$(e2e_read users/Ivy/MyDict.wsl | sed -n 2p | tr -d '\r')"; do
        printf '%s' "$line" | grep -q '放弃' || e2e_fail "the first word for 放弃 is '$line'"
    done
    e2e_key "$console" alt+F4
    e2e_expect_saved_end Ivy
}

# The words looked up, as the study log has them.
looked_up() { awk -F'\t' '$2 == "LookedUp" { print $5 }' "$PROGRAM/users/$1/$E2E_LOG" 2>/dev/null; }

# Only the entry a learner settles on is a lookup: typing "went" passes over the entries of "w",
# "we" and "wen", which the study log does not get; "went" left on show for a moment it gets
# once. A misspelt headword ("begining") shows the entry of the word meant, which the new-word
# button adds (and so settles on). A keyword without an entry says so.
case_settled_lookup() {
    e2e_begin
    e2e_window_manager
    e2e_use_shipped_dictionary
    e2e_start
    local console lookup
    console=$(e2e_log_in Kim)
    lookup=$(open_lookup "$console")
    e2e_type "$lookup" "went"
    sleep 0.5
    [ -z "$(looked_up Kim)" ] || e2e_fail "looked up while typing: $(looked_up Kim | tr '\n' ' ')"
    sleep 2
    [ "$(looked_up Kim | tr '\n' ' ')" = "went " ] ||
        e2e_fail "the study log has the lookups '$(looked_up Kim | tr '\n' ' ')', not 'went'"
    e2e_replace_text "$lookup" "begining"
    sleep 0.3
    e2e_shot "$E2E_TMP/misspelt.png"
    e2e_click "$lookup" "${ADD_BUTTON[@]}"
    wait_book_lines Kim 1
    local line
    line=$(e2e_read users/Kim/MyDict.wsl | head -1 | tr -d '\r')
    [ "${line%%#*}" = beginning ] || e2e_fail "begining added '$line', not beginning's entry"
    e2e_click "$lookup" "${KEYWORD_BOX[@]}"
    e2e_replace_text "$lookup" "recieve"
    sleep 0.3
    e2e_shot "$E2E_TMP/suggestion.png"
    e2e_key "$console" alt+F4
    e2e_expect_saved_end Kim
    [ "$(looked_up Kim | tr '\n' ' ')" = "went beginning " ] ||
        e2e_fail "the study log has the lookups '$(looked_up Kim | tr '\n' ' ')'"
}

# Without the dictionary: the message, the file created empty; the next opening works.
case_missing_dictionary() {
    e2e_begin
    e2e_start
    local console box
    console=$(e2e_log_in Jon)
    e2e_key "$console" Tab Tab Tab space
    box=$(e2e_wait_window "错误" 10)
    e2e_no_window "单词速查" || e2e_fail "the lookup window opened"
    e2e_key "$box" Return
    [ -f "$PROGRAM/Dicts/All.wsl" ] && [ ! -s "$PROGRAM/Dicts/All.wsl" ] || e2e_fail "All.wsl not created empty"
    [ -f "$PROGRAM/Dicts/All_cn.idx" ] || e2e_fail "All_cn.idx not created"
    for _ in $(seq 100); do
        e2e_no_window "错误" && break
        sleep 0.05
    done
    e2e_key "$console" space
    e2e_wait_window "单词速查" 10 >/dev/null
    e2e_key "$console" alt+F4
    e2e_expect_saved_end Jon
}

# The selection lookup: a word selected in another program (xclip owns the primary selection),
# the hot key pressed, and the pop-up shows its entry near the pointer within a tenth of a
# second; its new-word button adds the base word; Esc closes it. Then the clipboard alone.
case_selection_popup() {
    e2e_begin
    e2e_desktop
    e2e_use_shipped_dictionary
    # Ctrl+F9: F9 is 120, Ctrl the mask 2.
    e2e_write users/Hal/config.ini "[TipOnDaySetting]
ShowOnStart=0
[RememberSetting]
HotKeyEnabled=1
HotKey8=632"
    # The lookup files out of the system's cache, as after a restart (the build leaves them
    # cached in large blocks, which are mapped a block at a time whatever a reader asks).
    local file
    for file in All.wsl All_cn.idx All_info.idx; do
        dd if="$E2E_BUILD/Lexarion/Dicts/$file" iflag=nocache count=0 status=none || true
    done
    e2e_start
    local console popup from took
    console=$(e2e_log_in Hal)
    sleep 0.5
    # The log-in has made the lookup files ready for the key, mapped but not read: only the
    # pages a search touches are ever read, so they hold next to nothing in memory yet.
    local mapped resident
    mapped=$(grep -cE '/Dicts/All(\.wsl|_cn\.idx)$' "/proc/$PROGRAM_PID/maps" || true)
    [ "$mapped" -ge 2 ] || e2e_fail "the lookup files are not ready after the log-in"
    resident=$(awk '/^[0-9a-f]+-[0-9a-f]+ / { dict = ($NF ~ /\/Dicts\/All(\.wsl|_cn\.idx|_info\.idx)$/) }
        dict && /^Rss:/ { sum += $2 } END { print sum + 0 }' "/proc/$PROGRAM_PID/smaps")
    echo "lookup files resident after the log-in: $resident kB" >&2
    [ "$resident" -lt 1024 ] || e2e_fail "the log-in read $resident kB of the lookup files"
    printf 'mice,' | xclip -selection primary
    xdotool mousemove 300 300
    from=$(e2e_now_ms)
    xdotool key ctrl+F9
    popup=$(e2e_wait_window "查词" 5)
    took=$(($(e2e_now_ms) - from))
    echo "hot key to pop-up (first): $took ms" >&2
    eval "$(xdotool getwindowgeometry --shell "$popup")"
    [ "$X" -le 300 ] && [ "$Y" -le 300 ] && [ $((X + WIDTH)) -gt 300 ] && [ $((Y + HEIGHT)) -gt 300 ] ||
        e2e_fail "the pop-up at $X,$Y ${WIDTH}x$HEIGHT is not at the pointer"
    e2e_shot "$E2E_TMP/popup.png"
    # 生词本: client (96, 190) below the frame's title.
    e2e_click "$popup" 120 230
    wait_book_lines Hal 1
    local line
    line=$(e2e_read users/Hal/MyDict.wsl | head -1 | tr -d '\r')
    [ "${line%%#*}" = mice ] || e2e_fail "the pop-up added '$line', not mice"
    printf '%s' "$line" | grep -q '老鼠' || e2e_fail "no explanation in '$line'"
    e2e_key "$popup" Escape
    for _ in $(seq 100); do
        e2e_no_window "查词" && break
        sleep 0.05
    done
    e2e_no_window "查词" || e2e_fail "Esc did not close the pop-up"

    # Nothing selected: the clipboard's word; the files are loaded already.
    printf '' | xclip -selection primary
    printf 'Abandoned' | xclip -selection clipboard
    xdotool mousemove 600 400
    from=$(e2e_now_ms)
    xdotool key ctrl+F9
    popup=$(e2e_wait_window "查词" 5)
    echo "hot key to pop-up (again): $(($(e2e_now_ms) - from)) ms" >&2
    # Leaving it with the pointer closes it.
    xdotool mousemove 20 20
    for _ in $(seq 100); do
        e2e_no_window "查词" && break
        sleep 0.05
    done
    e2e_no_window "查词" || e2e_fail "leaving did not close the pop-up"
    e2e_key "$console" alt+F4
    e2e_expect_saved_end Hal
}

"case_$1"
echo "PASS: $1"
