#!/usr/bin/env bash
# A new user's first minutes with the word window, end to end: the whole list is studied, the
# window's own keys work, a floating window opens at a readable size and keeps the rectangle the
# user makes (not one the window system imposes), and another list keeps the group size.
# Usage: firstuse_e2e.sh CASE (see the functions below).
source "$(dirname "$0")/harness.sh"

# Ten words, and no settings at all for the user: the program's defaults only.
prepare_list() {
    local words="" i
    for i in 1 2 3 4 5 6 7 8 9 10; do
        words+="word$i#释义$i#wɜːd$i"$'\r\n'
    done
    printf '%s' "$words" > "$PROGRAM/Dicts/cet-4.wsl"
}

wait_closed() {
    for _ in $(seq 100); do
        e2e_no_window "$1" && return 0
        sleep 0.05
    done
    e2e_fail "$2"
}

# The memorization menu over the word window, and one of its items by its key letter or by a
# click at its place.
menu_click() {
    local word=$1 y=$2 menu
    e2e_click "$word" 500 700 3
    menu=$(e2e_wait_window "主菜单2" 5)
    e2e_click "$menu" 40 "$y"
    sleep 0.3
}

# A brand-new user opens the word window and steps on through the menu and the window's own
# keys: the words of the whole list follow each other, and Esc closes the window.
case_new_user_steps_through_the_list() {
    e2e_begin
    prepare_list
    e2e_start
    local console word
    console=$(e2e_log_in Neo)
    e2e_key "$console" Tab space # the first button, "单词记忆"
    word=$(e2e_wait_window "单词记忆" 5)
    sleep 1
    [ -n "${E2E_SHOTS:-}" ] && e2e_shot "$E2E_SHOTS/first-open.png"
    menu_click "$word" 95 # 下一个单词(&D)
    menu_click "$word" 95
    e2e_key "$word" Right
    sleep 0.3
    [ -n "${E2E_SHOTS:-}" ] && e2e_shot "$E2E_SHOTS/third-word.png"
    e2e_key "$word" Left Right Right
    sleep 0.3
    e2e_key "$word" Escape
    wait_closed "单词记忆" "Esc did not close the word window"
    [ "$(e2e_setting Neo SaveLast)" = 4 ] ||
        e2e_fail "the word window did not step through the list: SaveLast=$(e2e_setting Neo SaveLast)"
    # Nothing the user did not choose was written.
    for key in ShowAsGroup GroupSize Group SpeakLetter EnableSpeak; do
        [ -z "$(e2e_setting Neo $key)" ] || e2e_fail "$key=$(e2e_setting Neo $key) written without a choice"
    done
    e2e_key "$console" alt+F4
    e2e_expect_saved_end Neo
}

# Turning full screen off without a stored rectangle: half the screen, centred. A size and
# place the window system imposes is not stored; one the program sets or the user makes by
# dragging the background is.
case_floating_window_rectangle() {
    e2e_begin
    prepare_list
    e2e_start
    local console word geometry
    console=$(e2e_log_in Ola)
    e2e_key "$console" Tab space
    word=$(e2e_wait_window "单词记忆" 5)
    sleep 1
    e2e_click "$word" 500 700 3
    e2e_wait_window "主菜单2" 5 >/dev/null
    xdotool key f # 全屏(&F)
    sleep 1
    word=$(e2e_wait_window "单词记忆" 5) # a window of its own now, kept above others
    geometry=$(xdotool getwindowgeometry "$word")
    echo "$geometry"
    echo "$geometry" | grep -q "Position: 256,192" || e2e_fail "not centred: $geometry"
    echo "$geometry" | grep -q "Geometry: 512x384" || e2e_fail "not half the screen: $geometry"
    [ -n "${E2E_SHOTS:-}" ] && e2e_shot "$E2E_SHOTS/floating.png"
    # Imposed from outside, as a tiling window manager does.
    xdotool windowsize "$word" 1024 768 windowmove "$word" 0 0
    sleep 0.5
    # What stays stored is the rectangle the program chose, not the imposed one.
    [ "$(e2e_setting Ola WinWidth)" = $((512 * 15)) ] ||
        e2e_fail "an imposed size was stored: WinWidth=$(e2e_setting Ola WinWidth)"
    [ "$(e2e_setting Ola WinLeft)" = $((256 * 15)) ] ||
        e2e_fail "an imposed place was stored: WinLeft=$(e2e_setting Ola WinLeft)"
    # The user drags the window by its background.
    xdotool windowsize "$word" 512 384 windowmove "$word" 256 192
    sleep 0.5
    xdotool mousemove 456 392 mousedown 1 mousemove 486 412 mousemove 516 432 mouseup 1
    sleep 0.5
    geometry=$(xdotool getwindowgeometry "$word")
    e2e_key "$word" Escape
    wait_closed "单词记忆" "Esc did not close the word window"
    [ "$(e2e_setting Ola WinLeft)" = $(((256 + 60) * 15)) ] && [ "$(e2e_setting Ola WinTop)" = $(((192 + 40) * 15)) ] ||
        e2e_fail "the user's move was not stored: WinLeft=$(e2e_setting Ola WinLeft) ($geometry)"
    [ "$(e2e_setting Ola WinWidth)" = $((512 * 15)) ] ||
        e2e_fail "WinWidth=$(e2e_setting Ola WinWidth) ($geometry)"
    e2e_key "$console" alt+F4
    e2e_expect_saved_end Ola
}

# Under a tiling window manager the floating word window is not made a tile: it floats at the
# rectangle stored for it, and again when it comes back from full screen. i3 takes a floating
# window's place as that of the frame it would draw round it (a border and a title bar), so the
# window itself may stand that much lower and to the right.
case_tiling_desktop_floats_the_window() {
    e2e_begin
    e2e_tiling_window_manager
    prepare_list
    e2e_write "users/Tia/config.ini" "[RememberSetting]
FullScreen=0
WinLeft=$((150 * 15))
WinTop=$((120 * 15))
WinWidth=$((600 * 15))
WinHeight=$((300 * 15))
"
    e2e_start
    local console word geometry
    console=$(e2e_log_in Tia)
    e2e_key "$console" Tab space # the first button, "单词记忆"
    word=$(e2e_wait_window "单词记忆" 5)
    expect_rectangle() {
        local seconds=$1
        for _ in $(seq $((seconds * 20))); do
            geometry=$(xdotool getwindowgeometry "$word")
            local x y
            x=$(echo "$geometry" | sed -n 's/.*Position: \([0-9-]*\),.*/\1/p')
            y=$(echo "$geometry" | sed -n 's/.*Position: [0-9-]*,\([0-9-]*\).*/\1/p')
            [ -n "$x" ] && [ "$x" -ge 150 ] && [ "$x" -le 154 ] && [ "$y" -ge 120 ] &&
                [ "$y" -le 144 ] && echo "$geometry" | grep -q "Geometry: 600x300" && return 0
            sleep 0.05
        done
        e2e_fail "$2: $geometry"
    }
    expect_rectangle 5 "the floating window was not kept at its rectangle"
    [ -n "${E2E_SHOTS:-}" ] && e2e_shot "$E2E_SHOTS/tiling-floating.png"
    # Full screen and back through the menu: floating again at the same rectangle.
    e2e_key "$word" Menu
    e2e_wait_window "主菜单2" 5 >/dev/null
    xdotool key f # 全屏(&F)
    sleep 1
    word=$(e2e_wait_window "单词记忆" 5)
    e2e_key "$word" Menu
    e2e_wait_window "主菜单2" 5 >/dev/null
    xdotool key f
    sleep 1
    word=$(e2e_wait_window "单词记忆" 5)
    expect_rectangle 5 "back from full screen the window was not floating at its rectangle"
    e2e_key "$word" Escape
    wait_closed "单词记忆" "Esc did not close the word window"
    [ "$(e2e_setting Tia WinWidth)" = $((600 * 15)) ] && [ "$(e2e_setting Tia WinLeft)" = $((150 * 15)) ] ||
        e2e_fail "the stored rectangle changed: WinLeft=$(e2e_setting Tia WinLeft) WinWidth=$(e2e_setting Tia WinWidth)"
    e2e_key "$console" alt+F4
    e2e_expect_saved_end Tia
}

# Another list chosen in "通用设置" keeps the user's group size: the word window then steps
# through the new list's first group, not one word forever.
case_another_list_keeps_the_group_size() {
    e2e_begin
    prepare_list
    sed 's/word/other/' "$PROGRAM/Dicts/cet-4.wsl" > "$PROGRAM/Dicts/toefl.wsl"
    e2e_write "users/Pia/config.ini" "[General]
ShowAsGroup=1
GroupSize=5
Group=2
"
    e2e_start
    local console settings box word
    console=$(e2e_log_in Pia)
    e2e_click "$console" 298 374 # 通用设置
    settings=$(e2e_wait_window "Lexarion - [通用设置]")
    sleep 0.3
    e2e_click "$settings" 102 48 # the page 词库
    sleep 0.3
    e2e_click "$settings" 60 101 # toefl.wsl, the second list
    sleep 0.3
    [ -n "${E2E_SHOTS:-}" ] && e2e_shot "$E2E_SHOTS/settings-list.png"
    e2e_click "$settings" 312 406 # 确定
    box=$(e2e_wait_window "是否加载新的词库" 5)
    e2e_key "$box" Return # 是
    wait_closed "Lexarion - [通用设置]" "the settings did not close"
    [ "$(e2e_setting Pia DictionaryFile)" = toefl.wsl ] || e2e_fail "the list was not chosen"
    [ "$(e2e_setting Pia GroupSize)" = 5 ] || e2e_fail "GroupSize=$(e2e_setting Pia GroupSize)"
    [ "$(e2e_setting Pia Group)" = 1 ] || e2e_fail "Group=$(e2e_setting Pia Group)"
    e2e_key "$console" space # 单词记忆: the click on 通用设置 gave the buttons the keys
    word=$(e2e_wait_window "单词记忆" 5)
    sleep 0.5
    e2e_key "$word" Right Right Right
    sleep 0.3
    e2e_key "$word" Escape
    wait_closed "单词记忆" "Esc did not close the word window"
    [ "$(e2e_setting Pia SaveLast)" = 3 ] || e2e_fail "stuck at one word: SaveLast=$(e2e_setting Pia SaveLast)"
    e2e_key "$console" alt+F4
    e2e_expect_saved_end Pia
}

# On a desktop: the floating word window stays above other programs, but a dialog of the
# program opened over it ("通用设置" from the tray menu) comes above it.
case_dialogs_above_the_floating_window() {
    e2e_begin
    e2e_desktop
    prepare_list
    e2e_write "users/Quinn/config.ini" "[RememberSetting]
FullScreen=0
"
    e2e_start
    local icon word lookup stacking
    e2e_log_in Quinn >/dev/null
    icon=$(e2e_wait_tray_icon)
    e2e_click "$icon" 11 11 3
    e2e_wait_window "主菜单" 5 >/dev/null
    xdotool key w # 单词记忆(&W)...
    word=$(e2e_wait_window "单词记忆" 5)
    sleep 1
    e2e_click "$icon" 11 11 3
    e2e_wait_window "主菜单" 5 >/dev/null
    xdotool key s # 通用设置(&S)...
    lookup=$(e2e_wait_window "Lexarion - [通用设置]" 5)
    sleep 1
    [ -n "${E2E_SHOTS:-}" ] && e2e_shot "$E2E_SHOTS/settings-over-word.png"
    # The window manager's stacking order, bottom to top: the dialog above the word window.
    stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
    local position=0 wordAt=-1 lookupAt=-1 id
    for id in $stacking; do
        [ $((id)) = "$word" ] && wordAt=$position
        [ $((id)) = "$lookup" ] && lookupAt=$position
        position=$((position + 1))
    done
    [ "$wordAt" -ge 0 ] && [ "$lookupAt" -gt "$wordAt" ] ||
        e2e_fail "the dialog is not above the word window: $stacking (word $word, dialog $lookup)"
    kill -TERM "$PROGRAM_PID"
    e2e_expect_saved_end Quinn
}

"case_$1"
echo "PASS: $1"
