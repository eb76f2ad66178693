#!/usr/bin/env bash
# One user studying on two computers whose user folders Syncthing keeps in sync, end to end: two
# program folders on this machine, each with its own Syncthing instance on the loopback address
# (own configuration, no discovery or relays, the folder shared by the device ids made here).
# Usage: sync_e2e.sh CASE (see the functions below).
source "$(dirname "$0")/harness.sh"

ST_PIDS=()
sync_cleanup() {
    local pid
    for pid in "${ST_PIDS[@]}"; do
        e2e_stop_process "$pid"
    done
    e2e_cleanup
}

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# A Syncthing home in "$1" listening on port "$2"; prints its device id.
make_syncthing() {
    syncthing generate --home="$1" --no-default-folder >/dev/null 2>&1 ||
        e2e_fail "syncthing could not make its configuration"
    syncthing --home="$1" --device-id
}

# Writes the configuration of the Syncthing home "$1": listening on port "$2", its own device
# "$3", the other device "$4" at port "$5", sharing the folder "$6"; the graphical interface on
# port "$7". Quick to notice a change (the file system watcher with a short delay) and to find
# the other side again after it was offline.
configure_syncthing() {
    python3 - "$@" <<'PY'
import sys
import xml.etree.ElementTree as ET
home, port, own, other, other_port, folder, gui_port = sys.argv[1:]
path = home + "/config.xml"
tree = ET.parse(path)
root = tree.getroot()
options = root.find("options")
def option(name, value):
    element = options.find(name)
    if element is None:
        element = ET.SubElement(options, name)
    element.text = value
for name in ("listenAddress",):
    for element in options.findall(name):
        options.remove(element)
option("listenAddress", "tcp://127.0.0.1:%s" % port)
for name, value in (("globalAnnounceEnabled", "false"), ("localAnnounceEnabled", "false"),
                    ("relaysEnabled", "false"), ("natEnabled", "false"),
                    ("startBrowser", "false"), ("urAccepted", "-1"),
                    ("crashReportingEnabled", "false"), ("autoUpgradeIntervalH", "0"),
                    ("reconnectionIntervalS", "1"), ("progressUpdateIntervalS", "1")):
    option(name, value)
root.find("gui").find("address").text = "127.0.0.1:%s" % gui_port
device = ET.SubElement(root, "device", id=other, name="other", compression="metadata",
                       introducer="false")
ET.SubElement(device, "address").text = "tcp://127.0.0.1:%s" % other_port
shared = ET.SubElement(root, "folder", id="ann", label="Ann", path=folder, type="sendreceive",
                       rescanIntervalS="60", fsWatcherEnabled="true", fsWatcherDelayS="1",
                       ignorePerms="false", autoNormalize="true")
ET.SubElement(shared, "device", id=own)
ET.SubElement(shared, "device", id=other)
ET.SubElement(shared, "minDiskFree", unit="%").text = "0"
# Without it a folder made here keeps no conflict copy: the losing side's change would go.
ET.SubElement(shared, "maxConflicts").text = "10"
tree.write(path)
PY
}

start_syncthing() {
    STNODEFAULTFOLDER=1 syncthing --home="$1" --no-browser --no-restart \
        > "$E2E_TMP/syncthing-$(basename "$1").log" 2>&1 &
    ST_PIDS+=($!)
    eval "$2=$!"
}

# The events of the computers' logs of the user's folder "$1", sorted: every line once.
events_of() {
    cat "$1"/studylog-*.txt 2>/dev/null | grep -v '^#' | sort -u
}

graded_count() {
    local count
    count=$(grep -c $'\tGraded\t' "$1" 2>/dev/null)
    echo "${count:-0}"
}

# Logs Ann in at the program folder "$1" under the computer id "$2", grades the first card of
# 今日学习 and ends the program; prints nothing.
study_one_card() {
    PROGRAM=$1
    E2E_WRAPPER=(env LEXARION_COMPUTER_ID="$2")
    local log="$1/users/Ann/studylog-$2.txt" before console daily
    before=$(graded_count "$log")
    e2e_start
    console=$(e2e_log_in Ann)
    sleep 0.5
    e2e_key "$console" space
    daily=$(e2e_wait_window "今日学习" 10)
    sleep 0.5
    e2e_key "$daily" Return
    sleep 0.5
    e2e_key "$daily" 1
    for _ in $(seq 50); do
        [ "$(graded_count "$log")" -gt "$before" ] && break
        sleep 0.1
    done
    [ "$(graded_count "$log")" -gt "$before" ] || e2e_fail "no grade in $log"
    e2e_key "$daily" Escape
    e2e_wait_no_window "今日学习"
    e2e_key "$console" alt+F4
    e2e_expect_saved_end Ann
}

# Waits until the file "$1" exists and holds the text "$2"; prints the milliseconds waited.
wait_for_text() {
    local start
    start=$(e2e_now_ms)
    for _ in $(seq 600); do
        grep -qF -- "$2" "$1" 2>/dev/null && {
            echo $(($(e2e_now_ms) - start))
            return 0
        }
        sleep 0.05
    done
    e2e_fail "'$2' did not reach $1 within 30 s"
}

# Waits until the two user folders hold the same events, book and reminders, and no conflict
# copy; prints the milliseconds waited.
wait_for_same() {
    local start
    start=$(e2e_now_ms)
    for _ in $(seq 600); do
        if [ "$(events_of "$A_USER")" = "$(events_of "$B_USER")" ] &&
            cmp -s "$A_USER/MyDict.wsl" "$B_USER/MyDict.wsl" &&
            cmp -s "$A_USER/remind.txt" "$B_USER/remind.txt" &&
            ! ls "$A_USER" "$B_USER" | grep -q 'sync-conflict'; then
            echo $(($(e2e_now_ms) - start))
            return 0
        fi
        sleep 0.05
    done
    ls -la "$A_USER" "$B_USER" >&2
    e2e_fail "the two folders did not become the same within 30 s"
}

# Two computers, A sharing its user folder itself, B through a link in its program folder to a
# folder elsewhere (as the README sets it up). A studies while both are online; then B goes
# offline and both study, and both change the new-word book and the reminders; B comes back.
# Both end with every review, book word and reminder of both, and no conflict copy is left. Then
# a skin chosen on A stays A's, and the new words per day set on A reach B.
case_two_computers() {
    command -v syncthing >/dev/null || e2e_fail "syncthing missing (Debian package syncthing)"
    e2e_begin
    trap sync_cleanup EXIT
    e2e_desktop
    e2e_use_shipped_dictionary
    printf ';测试\r\napple#n. 苹果\r\nbread#n. 面包\r\nchair#n. 椅子\r\nhouse#n. 房子\r\nriver#n. 河\r\n' |
        iconv -f UTF-8 -t GB18030 > "$PROGRAM/Dicts/cet-4.wsl"
    e2e_write "users/Ann/config.ini" $'[TipOnDaySetting]\r\nShowOnStart=0\r\n[General]\r\nDictionaryFile=cet-4.wsl\r\n'
    printf ';生词本\r\n' > "$PROGRAM/users/Ann/MyDict.wsl"
    : > "$PROGRAM/users/Ann/remind.txt"
    # What only this computer needs is not shared.
    printf '.lexarion.lock\n*.snapshot\n' > "$PROGRAM/users/Ann/.stignore"
    local program_a=$PROGRAM program_b="$E2E_TMP/LexarionB"
    mkdir -p "$program_b"
    cp -r "$program_a"/. "$program_b"/
    rm -rf "$program_b/users/Ann"
    mkdir -p "$E2E_TMP/Sync/Ann/.stfolder" "$program_a/users/Ann/.stfolder"
    cp "$program_a/users/Ann/.stignore" "$E2E_TMP/Sync/Ann/"
    ln -s "$E2E_TMP/Sync/Ann" "$program_b/users/Ann"
    A_USER="$program_a/users/Ann"
    B_USER="$E2E_TMP/Sync/Ann"

    local port_a port_b gui_a gui_b id_a id_b st_a st_b
    port_a=$(free_port) port_b=$(free_port) gui_a=$(free_port) gui_b=$(free_port)
    id_a=$(make_syncthing "$E2E_TMP/st-a")
    id_b=$(make_syncthing "$E2E_TMP/st-b")
    configure_syncthing "$E2E_TMP/st-a" "$port_a" "$id_a" "$id_b" "$port_b" "$A_USER" "$gui_a"
    configure_syncthing "$E2E_TMP/st-b" "$port_b" "$id_b" "$id_a" "$port_a" "$B_USER" "$gui_b"
    start_syncthing "$E2E_TMP/st-a" st_a
    start_syncthing "$E2E_TMP/st-b" st_b
    local waited
    waited=$(wait_for_text "$B_USER/config.ini" "DictionaryFile=cet-4.wsl")
    echo "first sync of the user's folder: $waited ms" >&2

    # Both online: A's grade reaches B.
    study_one_card "$program_a" a
    local line
    line=$(grep $'\tGraded\t' "$A_USER/studylog-a.txt" | tail -1)
    waited=$(wait_for_text "$B_USER/studylog-a.txt" "$line")
    echo "a grade on A shows on B after: $waited ms" >&2

    # B offline: each studies and changes the book and the reminders on its own.
    e2e_stop_process "$st_b"
    study_one_card "$program_b" b
    study_one_card "$program_a" a
    sleep 1.5 # A's engine has seen its files
    printf 'pear#n. 梨\r\n' >> "$A_USER/MyDict.wsl"
    printf '20261215\t0900\tA 的提醒\r\n' >> "$A_USER/remind.txt"
    printf 'plum#n. 李子\r\n' >> "$B_USER/MyDict.wsl"
    printf '20261216\t2000\tB 的提醒\r\n' >> "$B_USER/remind.txt"
    sleep 1.5

    # B back: the engine leaves a conflict copy of the book and of the reminders, which reach
    # both sides; a log-in merges them into their files and removes them.
    start_syncthing "$E2E_TMP/st-b" st_b
    local reconnected
    reconnected=$(e2e_now_ms)
    for _ in $(seq 600); do
        [ "$(events_of "$A_USER")" = "$(events_of "$B_USER")" ] &&
            [ "$(ls "$A_USER" | grep -c 'sync-conflict')" -ge 2 ] &&
            [ "$(ls "$B_USER" | grep -c 'sync-conflict')" -ge 2 ] && break
        sleep 0.05
    done
    echo "the offline study on both sides exchanged after: $(($(e2e_now_ms) - reconnected)) ms" >&2
    ls "$A_USER" | grep -q 'MyDict.sync-conflict' || e2e_fail "no conflict copy of the book: $(ls "$A_USER")"
    study_one_card "$program_a" a
    waited=$(wait_for_same)
    echo "the merge on A shows on B after: $waited ms" >&2
    study_one_card "$program_b" b
    waited=$(wait_for_same)
    echo "the folders the same $waited ms after the last study" >&2

    # Every review of both, the book's words and the reminders of both, on both sides.
    local user
    for user in "$A_USER" "$B_USER"; do
        [ "$(graded_count "$user/studylog-a.txt")" = 3 ] || e2e_fail "A's grades in $user"
        [ "$(graded_count "$user/studylog-b.txt")" = 2 ] || e2e_fail "B's grades in $user"
        grep -q '^pear#' "$user/MyDict.wsl" || e2e_fail "pear lost in $user"
        grep -q '^plum#' "$user/MyDict.wsl" || e2e_fail "plum lost in $user"
        grep -q 'A 的提醒' "$user/remind.txt" || e2e_fail "A's reminder lost in $user"
        grep -q 'B 的提醒' "$user/remind.txt" || e2e_fail "B's reminder lost in $user"
    done

    # The settings: on A the general settings choose the skin Jade and a tenth more new words a
    # day. The skin is A's own; the new words per day, a setting of the memory model, reach B.
    PROGRAM=$program_a
    E2E_WRAPPER=(env LEXARION_COMPUTER_ID=a)
    e2e_start
    local console settings plain new_words
    console=$(e2e_log_in Ann)
    sleep 0.5
    plain=$(e2e_pixel "$console" 200 12)
    e2e_click "$console" 298 374 # 通用设置
    settings=$(e2e_wait_window "Lexarion - [通用设置]")
    e2e_click "$settings" 60 102 # "Jade", the first skin
    e2e_click "$settings" 334 48 # 复习
    sleep 0.5
    e2e_click "$settings" 250 181 # 每天新词, beside the slider's thumb: a tenth more
    sleep 0.3
    [ -n "${E2E_SHOTS:-}" ] && e2e_shot "$E2E_SHOTS/sync-settings-a.png"
    e2e_click "$settings" 312 406 # 确定
    e2e_wait_no_window "Lexarion - [通用设置]"
    e2e_key "$console" alt+F4
    e2e_expect_saved_end Ann
    grep -q '^SkinFolder=Jade' "$A_USER/config-a.ini" ||
        e2e_fail "A's skin is not in A's own settings: $(cat "$A_USER"/config*.ini)"
    new_words=$(tr -d '\r' < "$A_USER/config.ini" | grep '^NewWordsPerDay=')
    [ -n "$new_words" ] && [ "$new_words" != NewWordsPerDay=20 ] ||
        e2e_fail "the new words per day were not kept in the shared settings: $(cat "$A_USER/config.ini")"
    waited=$(wait_for_text "$B_USER/config.ini" "$new_words")
    echo "a shared setting changed on A shows on B after: $waited ms" >&2
    ! grep -q 'SkinFolder=Jade' "$B_USER/config.ini" "$B_USER/config-b.ini" 2>/dev/null ||
        e2e_fail "A's skin reached B's settings"
    # B starts in its own skin.
    PROGRAM=$program_b
    E2E_WRAPPER=(env LEXARION_COMPUTER_ID=b)
    e2e_start
    console=$(e2e_log_in Ann)
    sleep 0.5
    [ -n "${E2E_SHOTS:-}" ] && e2e_shot "$E2E_SHOTS/sync-console-b.png"
    [ "$(e2e_pixel "$console" 200 12)" = "$plain" ] ||
        e2e_fail "B's console took A's skin: $(e2e_pixel "$console" 200 12), not $plain"
    e2e_key "$console" alt+F4
    e2e_expect_saved_end Ann
}

"case_$1"
