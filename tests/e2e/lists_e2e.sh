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
    # The shipped list goes by its Chinese name, its file by its own.
    grep -q "list item '四级词汇  (2 词" "$E2E_TMP/lists.txt" ||
        e2e_fail "the shipped list is not listed by its name: $(cat "$E2E_TMP/lists.txt")"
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

# One line of a study log: TIME RATING WORD, graded in the list cet-4.wsl.
log_line() {
    local body
    body=$(printf '%s\tGraded\t%s\tcet-4.wsl\t%s\t1000\t' "$1" "$2" "$3")
    printf '%s%s\n' "$body" "$(e2e_fnv1a "$body")"
}

# The phone's collection after reviews in Anki of the cards the program exported: a .colpkg as
# Anki writes one (the current schema, zstd, the stand-in collection.anki2 beside it), made with
# sqlite3 and zstd. The learner's review at the desk went there with the export; one review was
# done on the phone an hour ago, and a date was set by hand, which is no review.
case_import_anki_reviews() {
    e2e_begin
    e2e_accessibility_bus
    e2e_desktop
    e2e_write "users/Ned/config.ini" $'[TipOnDaySetting]\r\nShowOnStart=0\r\n'
    {
        echo "# Lexarion study log 1"
        log_line "2020-01-06T09:00:00.000+08:00" 3 abandon
        log_line "2020-01-06T09:01:00.000+08:00" 3 ability
    } >"$PROGRAM/users/Ned/studylog.txt"
    local desk phone
    desk=$(date -d "2020-01-06T09:00:00+08:00" +%s%3N)
    phone=$(($(e2e_now_ms) - 3600000))
    mkdir -p "$E2E_TMP/phone"
    sqlite3 "$E2E_TMP/phone/current.db" <<SQL
CREATE TABLE col (id integer PRIMARY KEY, crt integer NOT NULL, mod integer NOT NULL,
  scm integer NOT NULL, ver integer NOT NULL, dty integer NOT NULL, usn integer NOT NULL,
  ls integer NOT NULL, conf text NOT NULL, models text NOT NULL, decks text NOT NULL,
  dconf text NOT NULL, tags text NOT NULL);
INSERT INTO col VALUES (1, 1700000000, 1700000000000, 1700000000000, 18, 0, 0, 0, '', '', '', '', '');
CREATE TABLE config (KEY text NOT NULL PRIMARY KEY, usn integer NOT NULL,
  mtime_secs integer NOT NULL, val blob NOT NULL) WITHOUT ROWID;
INSERT INTO config VALUES ('schedVer', 0, 0, CAST('2' AS blob));
CREATE TABLE notetypes (id integer NOT NULL PRIMARY KEY, name text NOT NULL,
  mtime_secs integer NOT NULL, usn integer NOT NULL, config blob NOT NULL);
CREATE TABLE fields (ntid integer NOT NULL, ord integer NOT NULL, name text NOT NULL,
  config blob NOT NULL, PRIMARY KEY (ntid, ord)) WITHOUT ROWID;
INSERT INTO notetypes VALUES (11, 'Lexarion', 0, 0, x'');
INSERT INTO fields VALUES (11, 0, '单词', x''), (11, 1, '释义', x''), (11, 2, '音标', x'');
CREATE TABLE notes (id integer PRIMARY KEY, guid text NOT NULL, mid integer NOT NULL,
  mod integer NOT NULL, usn integer NOT NULL, tags text NOT NULL, flds text NOT NULL,
  sfld integer NOT NULL, csum integer NOT NULL, flags integer NOT NULL, data text NOT NULL);
CREATE TABLE cards (id integer PRIMARY KEY, nid integer NOT NULL, did integer NOT NULL,
  ord integer NOT NULL, mod integer NOT NULL, usn integer NOT NULL, type integer NOT NULL,
  queue integer NOT NULL, due integer NOT NULL, ivl integer NOT NULL, factor integer NOT NULL,
  reps integer NOT NULL, lapses integer NOT NULL, left integer NOT NULL, odue integer NOT NULL,
  odid integer NOT NULL, flags integer NOT NULL, data text NOT NULL);
CREATE TABLE revlog (id integer PRIMARY KEY, cid integer NOT NULL, usn integer NOT NULL,
  ease integer NOT NULL, ivl integer NOT NULL, lastIvl integer NOT NULL, factor integer NOT NULL,
  time integer NOT NULL, type integer NOT NULL);
INSERT INTO notes VALUES
  (1, 'a1', 11, 0, 0, '', 'abandon' || char(31) || '放弃' || char(31) || '', 'abandon', 0, 0, ''),
  (2, 'a2', 11, 0, 0, '', 'ability' || char(31) || '能力' || char(31) || '', 'ability', 0, 0, '');
INSERT INTO cards VALUES (101, 1, 1, 0, 0, 0, 2, 2, 0, 30, 2500, 2, 0, 0, 0, 0, 0, ''),
  (102, 2, 1, 0, 0, 0, 2, 2, 0, 30, 2500, 1, 0, 0, 0, 0, 0, '');
INSERT INTO revlog VALUES ($desk, 101, -1, 3, 3, 0, 2500, 1000, 0),
  ($phone, 101, 0, 3, 30, 3, 2500, 7000, 1),
  ($phone + 60000, 102, 0, 0, 30, 3, 2500, 0, 4);
SQL
    sqlite3 "$E2E_TMP/phone/collection.anki2" \
        "CREATE TABLE col (id integer primary key, models text not null); INSERT INTO col VALUES (1, '{}');"
    zstd -q "$E2E_TMP/phone/current.db" -o "$E2E_TMP/phone/collection.anki21b"
    printf '{}' >"$E2E_TMP/phone/media"
    (cd "$E2E_TMP/phone" && zip -q -X "$E2E_TMP/phone.colpkg" collection.anki2 collection.anki21b media)
    e2e_start
    e2e_log_in Ned >/dev/null
    ICON=$(e2e_wait_tray_icon)
    wait_for_text "Lexarion - [Ned]" "今日待复习 2 个单词" "the console does not count both words due"

    local import="Lexarion - [导入词库]" window message
    window=$(from_tray_menu i "$import")
    e2e_type "$window" "$E2E_TMP/phone.colpkg"
    e2e_key "$window" Return
    wait_for_text "$import" "可取回在 Anki 中的复习 1 次（已在学习记录中的 1 次不再重复）" \
        "the reviews to bring back are not told"
    e2e_shot "$E2E_TMP/anki-reviews.png"
    press_later "$import" "导入"
    message=$(e2e_wait_window "导入词库" 10)
    wait_for_text "导入词库" "取回在 Anki 中的复习 1 次（1 个单词）。已在学习记录中的 1 次没有重复记入。1 条手动改期或不计进度的练习没有计入。" \
        "the message does not tell the reviews brought back"
    e2e_shot "$E2E_TMP/anki-reviews-back.png"
    e2e_key "$message" Return
    e2e_wait_no_window "导入词库"
    local graded
    graded=$(tail -n +2 "$PROGRAM/users/Ned/$E2E_LOG" | awk -F'\t' '$2 == "Graded" { print $5, $3, $6 }')
    [ "$graded" = "abandon 3 7000" ] || e2e_fail "the log's new grades: $graded"
    # Reviewed an hour ago on the phone, the word is no longer due; the console says so at once.
    wait_for_text "Lexarion - [Ned]" "今日待复习 1 个单词" "the due count does not include the phone's review"

    # The same file has nothing more to bring.
    wait_for_text "$import" "可取回在 Anki 中的复习 0 次（已在学习记录中的 2 次不再重复）" \
        "the window does not find every review in the log after the import"
    [ -f "$PROGRAM/Dicts/phone.wsl" ] || e2e_fail "the words were not imported: $(ls "$PROGRAM/Dicts")"
    $TREE press lexarion "$import" "关闭" >/dev/null || e2e_fail "could not press 关闭"
    e2e_wait_no_window "$import"
}

"case_$1"
echo "PASS: $1"
