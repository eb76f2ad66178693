#!/usr/bin/env bash
# The program on dense screens (QT_SCALE_FACTOR), end to end.
# Usage: hidpi_e2e.sh CASE (see the functions below); hidpi_e2e.sh shots FOLDER takes the
# screenshots of the main windows at 100, 150 and 200 % in both skins into FOLDER, to look at.
source "$(dirname "$0")/harness.sh"

# A user "$1" with the skin "$2" and the must-remember test switched on or off ("$3": 1 or 0).
prepare_user() {
    e2e_write "config.ini" $'[General]\r\nLastUser='"$1"$'\r\n'
    e2e_write "users/$1/config.ini" "[TipOnDaySetting]"$'\r\n'"ShowOnStart=0"$'\r\n'"[General]"$'\r\n'"SkinFolder=$2"$'\r\n'"ShowAsGroup=0"$'\r\n'"[RememberSetting]"$'\r\n'"FullScreen=0"$'\r\n'"EnableSpeak=0"$'\r\n'"[MustRememberSetting]"$'\r\n'"EnableMustRemember=$3"$'\r\n'
}

start_at() {
    STARTED_AT=$(date +%s%N)
    QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$1 "$PROGRAM/lexarion" >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr" &
    PROGRAM_PID=$!
}

# At 200 % the console shows its dense pictures pixel for pixel: the banner of Jade's console in
# the window is the banner of "Control_Back@2x.bmp", not the ordinary picture enlarged.
case_console_dense_pictures() {
    E2E_SCREEN=1600x1200 e2e_begin
    prepare_user Ada Jade 0
    start_at 2
    local login console
    login=$(e2e_wait_window "Lexarion用户登陆")
    e2e_key "$login" Return
    console=$(e2e_wait_window "Lexarion - [Ada]")
    sleep 1
    local size
    size=$(xdotool getwindowgeometry "$console" | sed -n 's/.*Geometry: //p')
    # The picture (550 x 410) with the band of "今日学习" (62) let in, the frame's borders and
    # title bar round it, all doubled.
    [ "$size" = "1116x1012" ] || e2e_fail "the console is $size at 200 %"
    # The banner's text and mark: 300 x 50 pixels of the picture from (20, 14), inside the frame
    # (4 pixels at the left, 30 at the top), doubled.
    import -window "$console" -crop 600x100+48+88 +repage "$E2E_TMP/shown.png"
    convert "$PROGRAM/Skins/Jade/Control_Back@2x.bmp" -crop 600x100+40+28 +repage "$E2E_TMP/dense.png"
    convert "$PROGRAM/Skins/Jade/Control_Back.bmp" -scale 200% -crop 600x100+40+28 +repage \
        "$E2E_TMP/enlarged.png"
    local dense enlarged
    dense=$(compare -metric AE "$E2E_TMP/shown.png" "$E2E_TMP/dense.png" null: 2>&1 || true)
    enlarged=$(compare -metric AE "$E2E_TMP/shown.png" "$E2E_TMP/enlarged.png" null: 2>&1 || true)
    [ "$dense" = 0 ] || e2e_fail "the banner differs from the dense picture in $dense pixels (from the enlarged one in $enlarged)"
    [ "$enlarged" -gt 1000 ] || e2e_fail "the dense and enlarged banners are alike ($enlarged pixels differ)"
    e2e_key "$console" alt+F4
    e2e_expect_saved_end Ada
}

# One window after another at scale $1 in skin $2, into "$3/<skin>-<scale>-<window>.png".
shots_at() {
    local scale=$1 skin=$2 out=$3 user=Shot
    E2E_SCREEN=2400x1500 e2e_begin
    e2e_desktop
    e2e_use_shipped_dictionary
    prepare_user $user "$skin" 1
    start_at "$scale"
    local name="$out/$skin-${scale/./_}"
    local login test console word settings lookup
    login=$(e2e_wait_window "Lexarion用户登陆")
    sleep 0.5
    import -window "$login" "$name-login.png"
    e2e_key "$login" Return
    test=$(e2e_wait_window "不得不记单词" 15)
    console=$(e2e_wait_window "Lexarion - [$user]" 15)
    sleep 1
    import -window "$test" "$name-test.png"
    e2e_type "$test" abandon
    e2e_key "$test" Return
    sleep 0.3
    e2e_key "$test" Escape
    sleep 0.5
    import -window "$console" "$name-console.png"
    e2e_key "$console" Tab space
    word=$(e2e_wait_window "单词记忆" 5)
    sleep 1.5
    import -window "$word" "$name-word.png"
    # The menu at the pointer; its item 设置(&S)... at (40, 333) of the menu, in points.
    local menu at
    e2e_click "$word" 300 200 3
    menu=$(e2e_wait_window "主菜单2" 5)
    sleep 0.5
    e2e_shot "$name-word-menu.png"
    at=$(awk -v s="$scale" 'BEGIN { printf "%d %d", 40 * s, 333 * s }')
    # shellcheck disable=SC2086
    e2e_click "$menu" $at
    settings=$(e2e_wait_window "Lexarion - [单词记忆设置]" 5)
    sleep 0.7
    import -window "$settings" "$name-settings.png"
    e2e_key "$settings" Escape
    sleep 0.3
    e2e_no_window "Lexarion - [单词记忆设置]" || xdotool windowclose "$settings"
    e2e_key "$word" Escape
    sleep 0.3
    e2e_key "$console" Tab Tab space
    lookup=$(e2e_wait_window "单词速查" 5)
    e2e_type "$lookup" "abandon"
    sleep 1
    import -window "$lookup" "$name-lookup.png"
    e2e_key "$lookup" Escape
    e2e_key "$console" alt+F4
    e2e_wait_exit 20 || true
    # Hueforge, on the same display.
    cp "$E2E_BUILD/Lexarion/hueforge" "$PROGRAM/"
    QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale "$PROGRAM/hueforge" >/dev/null 2>&1 &
    PROGRAM_PID=$!
    local hueforge
    hueforge=$(e2e_wait_window "皮肤参数设置")
    sleep 1
    import -window "$hueforge" "$out/hueforge-${scale/./_}.png"
    e2e_stop_process "$PROGRAM_PID"
    PROGRAM_PID=
    e2e_cleanup
    trap - EXIT
}

shots() {
    local out=${1:?the folder for the screenshots}
    mkdir -p "$out"
    local scale skin
    for scale in 1 1.5 2; do
        for skin in WindowsXP Jade; do
            shots_at "$scale" "$skin" "$out"
        done
    done
}

if [ "$1" = shots ]; then
    shots "$2"
    echo "screenshots in $2"
else
    "case_$1"
    echo "PASS: $1"
fi
