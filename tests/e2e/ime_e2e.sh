#!/usr/bin/env bash
# The English-only fields under a real Chinese input method: fcitx5 with pinyin, reached
# through its Qt front end, the way a Chinese learner's desktop runs the program.
# Usage: ime_e2e.sh CASE (see the functions below).
source "$(dirname "$0")/harness.sh"

# The lookup window's keyword box and Copy button, in pixels of the window.
KEYWORD_BOX=(110 71)
COPY_BUTTON=(285 446)

# A session bus with fcitx5 on it: keyboard-us and pinyin, and SHARE ("No", fcitx5's default:
# each window keeps its own mode; "All": one mode for every window). The program started
# afterwards uses it through QT_IM_MODULE.
ime_start() {
    local share=$1 config="$E2E_TMP/config"
    mkdir -p "$config/fcitx5"
    printf '%s\n' '[Groups/0]' 'Name=Default' 'Default Layout=us' 'DefaultIM=pinyin' \
        '[Groups/0/Items/0]' 'Name=keyboard-us' 'Layout=' \
        '[Groups/0/Items/1]' 'Name=pinyin' 'Layout=' \
        '[GroupOrder]' '0=Default' >"$config/fcitx5/profile"
    printf '%s\n' '[Behavior]' "ShareInputState=$share" >"$config/fcitx5/config"
    local address
    address=$(dbus-daemon --session --fork --print-address=1 --print-pid=3 3>"$E2E_TMP/bus.pid")
    export DBUS_SESSION_BUS_ADDRESS=$address
    SESSION_BUS_PID=$(cat "$E2E_TMP/bus.pid")
    XDG_CONFIG_HOME="$config" fcitx5 --disable=wayland,waylandim,clipboard \
        >"$E2E_TMP/fcitx5.log" 2>&1 &
    FCITX_PID=$!
    trap ime_cleanup EXIT
    # Asked before it is up, fcitx5-remote would have the bus start a second fcitx5.
    for _ in $(seq 100); do
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.fcitx.Fcitx5 2>/dev/null |
            grep -q 'boolean true' && break
        sleep 0.05
    done
    fcitx5-remote >/dev/null 2>&1 || e2e_fail "fcitx5 did not start: $(cat "$E2E_TMP/fcitx5.log")"
    export QT_IM_MODULE=fcitx
}

ime_cleanup() {
    [ -n "${PROGRAM_PID:-}" ] && e2e_stop_process "$PROGRAM_PID"
    PROGRAM_PID=
    [ -n "${FCITX_PID:-}" ] && e2e_stop_process "$FCITX_PID"
    e2e_cleanup
}

# "STATE NAME" as fcitx5-remote tells it for the focused field: 1 inactive, 2 active, and the
# input method typing there.
ime_state() { echo "$(fcitx5-remote) $(fcitx5-remote -n)"; }

ime_expect_state() {
    local expected=$1 what=$2 state=
    for _ in $(seq 40); do
        state=$(ime_state)
        [ "$state" = "$expected" ] && return 0
        sleep 0.05
    done
    e2e_fail "fcitx5 reports '$state' $what, expected '$expected'"
}

# Switches pinyin on in the focused field of WINDOW with the trigger key a user presses, and
# waits until fcitx5 reports it; WHAT names the field for the failure. A press that reaches the
# field while its input context is still taking the focus passes the input method by (seen on a
# loaded machine), so the key is pressed again while fcitx5 still reports the plain keyboard.
ime_switch_on() {
    local window=$1 what=$2 state=
    for _ in 1 2 3; do
        e2e_key "$window" ctrl+space
        for _ in $(seq 40); do
            state=$(ime_state)
            [ "$state" = "2 pinyin" ] && return 0
            sleep 0.05
        done
    done
    e2e_fail "fcitx5 reports '$state' $what after Ctrl+Space, expected '2 pinyin'"
}

# Puts a mark on the clipboard, runs the command and prints what the program copied then.
copied_by() {
    local text=
    printf '%s' '-' | xclip -selection clipboard
    for _ in $(seq 40); do
        [ "$(xclip -o -selection clipboard 2>/dev/null)" = - ] && break
        sleep 0.05
    done
    "$@" >/dev/null
    for _ in $(seq 40); do
        text=$(xclip -o -selection clipboard 2>/dev/null | tr -d '\r')
        [ "$text" != - ] && break
        sleep 0.05
    done
    printf '%s' "$text"
}

# Waits until fcitx5 has an input context of the program in focus (the state 0 tells none).
ime_wait_focused() {
    for _ in $(seq 40); do
        [ "$(fcitx5-remote)" != 0 ] && return 0
        sleep 0.05
    done
    e2e_fail "no input context in focus $1"
}

# The text of the focused field of WINDOW, through the clipboard.
field_text() { copied_by e2e_key "$1" ctrl+a ctrl+c; }

# Logs Ida in with the typing test on, pinyin switched on in the login window's name field.
start_and_log_in() {
    e2e_write "config.ini" $'[General]\r\nLastUser=Ida\r\n'
    e2e_write "users/Ida/config.ini" $'[TipOnDaySetting]\r\nShowOnStart=0\r\n[MustRememberSetting]\r\nEnableMustRemember=1\r\n'
    e2e_start
    local login
    login=$(e2e_wait_window "Lexarion用户登陆")
    e2e_wait_focus "$login"
    # The field has reached fcitx5 (a key sent earlier would pass it by).
    ime_expect_state "1 keyboard-us" "in the login window"
    # The trigger key a user presses: the program's ordinary fields go through the input method.
    ime_switch_on "$login" "in the login window"
    e2e_key "$login" Return
    TEST=$(e2e_wait_window "不得不记单词" 15)
    CONSOLE=$(e2e_wait_window "Lexarion - [Ida]" 15)
    e2e_wait_focus "$TEST"
}

# The test's answer box with pinyin switched on as hard as a user can: its letters arrive as
# typed, and Enter checks them at once.
answer_box_takes_letters() {
    ime_wait_focused "in the test window"
    e2e_key "$TEST" ctrl+space
    fcitx5-remote -o
    e2e_type "$TEST" "abandon"
    local typed
    typed=$(field_text "$TEST")
    [ "$typed" = abandon ] || e2e_fail "the answer box holds '$typed' after typing abandon"
    # fcitx5 keeps its mode, and types in the box with the plain keyboard.
    ime_expect_state "2 keyboard-us" "in the answer box"
    e2e_key "$TEST" End Return Escape
    for _ in $(seq 100); do
        e2e_no_window "不得不记单词" && return 0
        sleep 0.05
    done
    e2e_fail "the test window did not close after the right word"
}

# Each window keeps its own mode (fcitx5's default): pinyin is on in the login window and
# switched on in the test window, whose answer box still takes letters; a new lookup window
# takes an English word, and pinyin switched on there gives a Chinese keyword.
case_fcitx5_pinyin() {
    e2e_begin
    e2e_desktop
    e2e_use_shipped_dictionary
    ime_start No
    start_and_log_in
    answer_box_takes_letters
    e2e_key "$CONSOLE" Tab Tab Tab space
    local lookup
    lookup=$(e2e_wait_window "单词速查" 10)
    e2e_wait_focus "$lookup"
    ime_expect_state "1 keyboard-us" "in a new lookup window"
    e2e_type "$lookup" "abandon"
    local keyword
    keyword=$(field_text "$lookup")
    [ "$keyword" = abandon ] || e2e_fail "the keyword box holds '$keyword' after typing abandon"
    # The letters were looked up: Copy gives the entry.
    local copied
    copied=$(copied_by e2e_click "$lookup" "${COPY_BUTTON[@]}")
    [ "$(printf '%s\n' "$copied" | head -1)" = abandon ] &&
        printf '%s' "$copied" | grep -q '放弃' || e2e_fail "the lookup of abandon copied '$copied'"
    # A Chinese keyword: the learner switches pinyin on and picks the first word.
    e2e_click "$lookup" "${KEYWORD_BOX[@]}"
    e2e_key "$lookup" ctrl+a BackSpace
    ime_switch_on "$lookup" "in the lookup"
    e2e_type "$lookup" "fangqi"
    e2e_key "$lookup" space
    keyword=$(field_text "$lookup")
    e2e_shot "$E2E_TMP/chinese-keyword.png"
    [ "$keyword" = "放弃" ] || e2e_fail "pinyin fangqi gave the keyword '$keyword'"
    e2e_key "$lookup" Escape
    e2e_key "$CONSOLE" alt+F4
    e2e_expect_saved_end Ida
}

# One mode shared by every window, pinyin on: the answer box still takes letters.
case_fcitx5_shared_pinyin() {
    e2e_begin
    e2e_desktop
    e2e_use_shipped_dictionary
    ime_start All
    start_and_log_in
    answer_box_takes_letters
    e2e_key "$CONSOLE" alt+F4
    e2e_expect_saved_end Ida
}

"case_$1"
