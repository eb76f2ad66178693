#!/usr/bin/env bash
# Word lists through the tray menu, end to end: "导入词库" reads a CSV the learner picks in the
# file dialog and writes it as a new list of Dicts/; "词库管理" then lists it with its size.
# The controls are pressed and read over the accessibility bus, as a screen reader would.
# Usage: lists_e2e.sh CASE (see the functions below).
source "$(dirname "$0")/harness.sh"

TREE="/usr/bin/python3 $E2E_SOURCE/tests/e2e/atspi_tree.py"

# Presses control $2 of window $1 over the bus without waiting for the reply: a button that
# opens a modal dialog answers only when the dialog closes.
press_later() {
    $TREE press lexarion "$1" "$2" >>"$E2E_TMP/press.log" 2>&1 &
}

# Opens the tray menu's item with the accelerator $1 and waits for window $2.
from_tray_menu() {
    e2e_click "$ICON" 11 11 3
    e2e_wait_window "主菜单" 5 >/dev/null
    xdotool key "$1"
    e2e_wait_window "$2" 10
}

case_import_then_manage() {
    e2e_begin
    e2e_accessibility_bus
    e2e_desktop
    # A spreadsheet as Excel saves it in UTF-8: a mark, a header row, a quoted field with a
    # comma, and a row without a word, which is listed and left out.
    mkdir -p "$E2E_TMP/home"
    printf '\xEF\xBB\xBF单词,释义,音标\r\nabandon,"v. 放弃, 抛弃",[əˈbændən]\r\n,空的词,\r\nacid,酸,\r\nbook,书,\r\n' \
        >"$E2E_TMP/home/fruit.csv"
    # The file dialog opens in the home folder, where the spreadsheet is.
    HOME="$E2E_TMP/home" e2e_start
    e2e_log_in Ned >/dev/null
    ICON=$(e2e_wait_tray_icon)

    local import="Lexarion - [导入词库]" dialog message
    from_tray_menu i "$import" >/dev/null
    press_later "$import" "浏览..."
    dialog=$(e2e_wait_window "选择要导入的文件" 10)
    # On a busy machine the name box's completer can take the first Return, or the dialog the
    # first keys before it has the focus: the name is typed again until the dialog accepts it.
    for _ in 1 2 3; do
        e2e_replace_text "$dialog" fruit.csv
        sleep 0.3
        e2e_key "$dialog" Return
        for _ in $(seq 30); do
            e2e_no_window "选择要导入的文件" && break 2
            sleep 0.1
        done
    done
    e2e_wait_no_window "选择要导入的文件"
    # Read and previewed, nothing written yet.
    for _ in $(seq 40); do
        $TREE rows lexarion "$import" 不能导入的行 >"$E2E_TMP/rejected.txt" 2>&1 || true
        grep -q "第 3 行" "$E2E_TMP/rejected.txt" && break
        sleep 0.1
    done
    grep -q "list item '第 3 行：.*'" "$E2E_TMP/rejected.txt" ||
        e2e_fail "the row without a word is not listed: $(cat "$E2E_TMP/rejected.txt")"
    [ ! -e "$PROGRAM/Dicts/fruit.wsl" ] || e2e_fail "a list was written before 导入"
    e2e_shot "$E2E_TMP/import.png"

    press_later "$import" "导入"
    message=$(e2e_wait_window "导入词库" 10)
    e2e_shot "$E2E_TMP/imported.png"
    e2e_key "$message" Return
    e2e_wait_no_window "导入词库"
    [ -f "$PROGRAM/Dicts/fruit.wsl" ] || e2e_fail "no list written: $(ls "$PROGRAM/Dicts")"
    local expected actual
    expected=$(printf ';导入自 fruit.csv\r\nabandon#v. 放弃, 抛弃#[əˈbændən]\r\nacid#酸\r\nbook#书\r\n' | od -An -tx1)
    actual=$(e2e_read Dicts/fruit.wsl | od -An -tx1)
    [ "$actual" = "$expected" ] || e2e_fail "the new list holds: $(e2e_read Dicts/fruit.wsl | od -c)"
    # No temporary file of the atomic write is left behind.
    [ "$(ls -A "$PROGRAM/Dicts")" = "$(printf 'cet-4.wsl\nfruit.wsl')" ] ||
        e2e_fail "Dicts/ holds: $(ls -A "$PROGRAM/Dicts")"
    $TREE press lexarion "$import" "关闭" >/dev/null || e2e_fail "could not press 关闭"
    e2e_wait_no_window "$import"

    local manager="Lexarion - [词库管理]"
    from_tray_menu l "$manager" >/dev/null
    $TREE rows lexarion "$manager" 词库 >"$E2E_TMP/lists.txt" 2>&1 ||
        e2e_fail "the list manager's lists are not read: $(cat "$E2E_TMP/lists.txt")"
    grep -q "list item 'fruit.wsl  (3 词)'" "$E2E_TMP/lists.txt" ||
        e2e_fail "the new list is not listed with its size: $(cat "$E2E_TMP/lists.txt")"
    grep -q "list item 'cet-4.wsl  (2 词" "$E2E_TMP/lists.txt" ||
        e2e_fail "the old list is not listed: $(cat "$E2E_TMP/lists.txt")"
    e2e_shot "$E2E_TMP/manager.png"
    $TREE press lexarion "$manager" "关闭" >/dev/null || e2e_fail "could not press 关闭"
    e2e_wait_no_window "$manager"
}

# Waits up to 10 s for text $2 in window $1 as the accessibility bus reads it, or fails with $3.
wait_for_text() {
    local tree
    for _ in $(seq 100); do
        tree=$($TREE check lexarion "$1" 2>&1 || true)
        grep -q "$2" <<<"$tree" && return 0
        sleep 0.1
    done
    e2e_fail "$3: $tree"
}

# Files that fight back, typed into the import window's 文件 box: a KVTML file of 904 KB whose one
# entity is referenced 300,000 times is refused at once with the reason (it once froze the
# window 43 s and crashed it painting the preview), and a UTF-8 spreadsheet with one stray byte is
# read as UTF-8, the window saying which encoding it used.
case_import_refuses_crafted() {
    e2e_begin
    e2e_accessibility_bus
    e2e_desktop
    /usr/bin/python3 - "$E2E_TMP" <<'PY'
import sys
folder = sys.argv[1]
doc = ('<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE kvtml [\n<!ENTITY e "' + 'a' * 4000 +
       '">\n]>\n<kvtml version="2.0"><entries><entry id="0"><translation id="0"><text>word</text>'
       '</translation><translation id="1"><text>' + '&e;' * 300000 +
       '</text></translation></entry></entries></kvtml>\n')
open(folder + '/flood.kvtml', 'w').write(doc)
open(folder + '/stray.csv', 'wb').write('abandon,放弃，抛弃\n'.encode() + b'caf\xe9,' +
                                         '咖啡馆\nability,能力\n'.encode())
PY
    e2e_start
    e2e_log_in Ned >/dev/null
    ICON=$(e2e_wait_tray_icon)

    local import="Lexarion - [导入词库]" window started
    window=$(from_tray_menu i "$import")
    # The 文件 box has the focus when the window opens; a path typed there is read on Enter.
    started=$(e2e_now_ms)
    e2e_type "$window" "$E2E_TMP/flood.kvtml"
    e2e_key "$window" Return
    wait_for_text "$import" "无法读取：文件中的实体引用" "the flood is not refused with its reason"
    [ $(($(e2e_now_ms) - started)) -lt 10000 ] || e2e_fail "the refusal took $(($(e2e_now_ms) - started)) ms"
    kill -0 "$PROGRAM_PID" || e2e_fail "the program died reading the flood"
    e2e_shot "$E2E_TMP/refused.png"

    e2e_key "$window" ctrl+a BackSpace
    e2e_type "$window" "$E2E_TMP/stray.csv"
    e2e_key "$window" Return
    wait_for_text "$import" "按 UTF-8 读取" "the encoding used is not told"
    e2e_shot "$E2E_TMP/encoding.png"
    $TREE press lexarion "$import" "导入" >/dev/null
    message=$(e2e_wait_window "导入词库" 10)
    e2e_key "$message" Return
    e2e_wait_no_window "导入词库"
    [ "$(e2e_read Dicts/stray.wsl | sed -n 3p | tr -d '\r')" = "caf�#咖啡馆" ] ||
        e2e_fail "the list holds: $(e2e_read Dicts/stray.wsl)"
    $TREE press lexarion "$import" "关闭" >/dev/null || e2e_fail "could not press 关闭"
    e2e_wait_no_window "$import"
}

# The libraries of speech and of other programs' formats are not mapped while the login window
# waits, nor at the console; the first Anki package read brings the formats module and its
# libraries, and the package is imported as before.
case_anki_import_loads_formats() {
    e2e_begin
    e2e_accessibility_bus
    e2e_desktop
    printf ';fruit\r\napple#苹果#[ˈæpl]\r\npear#梨\r\n' >"$E2E_TMP/fruit.wsl"
    "$E2E_BUILD/Lexarion/lexarion-lists" export "$E2E_TMP/fruit.wsl" "$E2E_TMP/fruit.apkg" \
        >"$E2E_TMP/export.txt" 2>&1 || e2e_fail "no package made: $(cat "$E2E_TMP/export.txt")"
    local deferred="liblexarion-speech|liblexarion-formats|libespeak-ng|libflite|libQt6Multimedia"
    deferred+="|libpulse|libzip|libsqlite3|libcrypto"
    e2e_start
    e2e_wait_window "Lexarion用户登陆" >/dev/null
    ! grep -E -o "($deferred)[^ ]*" "/proc/$PROGRAM_PID/maps" >"$E2E_TMP/mapped.txt" ||
        e2e_fail "mapped at the login window: $(sort -u "$E2E_TMP/mapped.txt" | tr '\n' ' ')"
    e2e_log_in Ned >/dev/null
    ICON=$(e2e_wait_tray_icon)
    ! grep -E -o "liblexarion-formats|libzip|libsqlite3" "/proc/$PROGRAM_PID/maps" \
        >"$E2E_TMP/mapped.txt" ||
        e2e_fail "mapped at the console: $(sort -u "$E2E_TMP/mapped.txt" | tr '\n' ' ')"

    local import="Lexarion - [导入词库]" window message
    window=$(from_tray_menu i "$import")
    e2e_type "$window" "$E2E_TMP/fruit.apkg"
    e2e_key "$window" Return
    for _ in $(seq 50); do
        grep -q liblexarion-formats "/proc/$PROGRAM_PID/maps" && break
        sleep 0.1
    done
    for library in liblexarion-formats libzip libsqlite3; do
        grep -q "$library" "/proc/$PROGRAM_PID/maps" || e2e_fail "$library not mapped after the import"
    done
    sleep 0.5
    $TREE press lexarion "$import" "导入" >/dev/null
    message=$(e2e_wait_window "导入词库" 10)
    e2e_key "$message" Return
    e2e_wait_no_window "导入词库"
    e2e_read Dicts/fruit.wsl | tr -d '\r' | grep -q "^pear#梨" ||
        e2e_fail "the list holds: $(e2e_read Dicts/fruit.wsl 2>&1)"
    $TREE press lexarion "$import" "关闭" >/dev/null || e2e_fail "could not press 关闭"
    e2e_wait_no_window "$import"
}

"case_$1"
echo "PASS: $1"
