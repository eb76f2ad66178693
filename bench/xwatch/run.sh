#!/usr/bin/env bash
# The program's windows beside the floors a Qt program can reach, timed from outside on an Xvfb
# display of their own by lexarion_xwatch (exec or key to the window painted), the runs of the
# program and of its floor alternating, medians reported:
#   start-up to the login window             beside a bare Qt window of the same size (and the
#                                            same with a line of Chinese text, for the fonts; and
#                                            with the login window's Chinese title and its bold
#                                            caption line too, for all the faces it draws with);
#   the lookup window, first and later       beside an empty Qt dialog of the same size;
#   the selection pop-up, first and later;
#   the console's memory (RSS, private dirty) without and with the selection key set.
# The machine's load is printed before and after: on a shared machine, compare only the figures
# of one run.
#
# Usage: bench/xwatch/run.sh BUILD_FOLDER [RUNS]   (RUNS: 9 unless given)
# With XWATCH_EARLIER=OTHER_BUILD_FOLDER the start-up of that build's program is timed in turn
# with the others, for a change's before and after.
set -euo pipefail

BUILD=$(readlink -f "${1:?the build folder}")
RUNS=${2:-9}
WATCH="$BUILD/bench/lexarion_xwatch"
BARE="$BUILD/bench/lexarion_bare_qt"
SHIPPED="$BUILD/Lexarion"
for needed in "$WATCH" "$BARE" "$SHIPPED/lexarion" "$SHIPPED/Dicts/All.wsl"; do
    [ -e "$needed" ] || { echo "missing: $needed" >&2; exit 2; }
done

TMP=$(mktemp -d /tmp/lexarion-xwatch.XXXXXX)
PIDS=()
cleanup() {
    local pid
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$TMP"
}
trap cleanup EXIT

# A display of our own, without a window manager: windows map as the program asks.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$TMP/display" >/dev/null 2>&1 &
PIDS+=($!)
for _ in $(seq 100); do [ -s "$TMP/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -1 "$TMP/display")"
export XDG_RUNTIME_DIR="$TMP/run" XDG_DATA_HOME="$TMP/data" QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# A program folder of links to the build's, with the user Bench.
PROGRAM="$TMP/Lexarion"
mkdir -p "$PROGRAM/users/Bench" "$PROGRAM/Dicts"
for item in lexarion lib Pictures help Skins Tips; do
    [ -e "$SHIPPED/$item" ] && ln -s "$SHIPPED/$item" "$PROGRAM/$item"
done
for item in "$SHIPPED"/Dicts/*; do ln -s "$item" "$PROGRAM/Dicts/"; done
EARLIER=
if [ -n "${XWATCH_EARLIER:-}" ]; then
    EARLIER="$TMP/Earlier"
    mkdir -p "$EARLIER/users"
    for item in "$(readlink -f "$XWATCH_EARLIER")"/Lexarion/*; do
        [ "$(basename "$item")" = users ] || ln -s "$item" "$EARLIER/"
    done
fi
config() { # $1: with the selection key (ctrl+F9) or without
    printf '[TipOnDaySetting]\r\nShowOnStart=0\r\n' >"$PROGRAM/users/Bench/config.ini"
    [ "$1" = without ] ||
        printf '[RememberSetting]\r\nHotKeyEnabled=1\r\nHotKey8=632\r\n' >>"$PROGRAM/users/Bench/config.ini"
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
wait_window() {
    local id
    for _ in $(seq 200); do
        id=$(window "$1")
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.05
    done
    echo "no window $1" >&2
    return 1
}
focus() { xdotool windowfocus --sync "$1"; }
size_of() {
    local WIDTH HEIGHT X Y SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "$WIDTH $HEIGHT"
}

# The program started and logged in as Bench; sets APP and CONSOLE.
start_logged_in() {
    "$PROGRAM/lexarion" >"$TMP/stdout" 2>"$TMP/stderr" &
    APP=$!
    PIDS+=("$APP")
    local login
    login=$(wait_window "Lexarion用户登陆")
    focus "$login"
    xdotool key ctrl+a BackSpace
    xdotool type --delay 10 Bench
    xdotool key Return
    CONSOLE=$(wait_window "Lexarion - \\[Bench\\]")
    sleep 1.5
}
stop_program() {
    kill "$APP" 2>/dev/null || true
    wait "$APP" 2>/dev/null || true
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"

# The sizes of the login window and the lookup window, for their floors.
config without
start_logged_in_sizes() {
    "$PROGRAM/lexarion" >/dev/null 2>&1 &
    APP=$!
    PIDS+=("$APP")
    local login
    login=$(wait_window "Lexarion用户登陆")
    read -r LOGIN_W LOGIN_H < <(size_of "$login")
    focus "$login"
    xdotool key ctrl+a BackSpace
    xdotool type --delay 10 Bench
    xdotool key Return
    CONSOLE=$(wait_window "Lexarion - \\[Bench\\]")
    sleep 1
    focus "$CONSOLE"
    xdotool key Tab Tab Tab space
    read -r LOOKUP_W LOOKUP_H < <(size_of "$(wait_window 单词速查)")
    stop_program
}
start_logged_in_sizes
echo "login window ${LOGIN_W}x$LOGIN_H, lookup window ${LOOKUP_W}x$LOOKUP_H"

# Start-up, alternating with a bare window of the login window's size.
for _ in $(seq "$RUNS"); do
    "$WATCH" start "Lexarion用户登陆" "$PROGRAM/lexarion" >>"$TMP/start.program"
    "$WATCH" start bare "$BARE" window bare "$LOGIN_W" "$LOGIN_H" >>"$TMP/start.bare"
    "$WATCH" start text "$BARE" text text "$LOGIN_W" "$LOGIN_H" >>"$TMP/start.text"
    "$WATCH" start "Lexarion用户登陆" "$BARE" faces "Lexarion用户登陆" "$LOGIN_W" "$LOGIN_H" \
        >>"$TMP/start.faces"
    [ -z "$EARLIER" ] || "$WATCH" start "Lexarion用户登陆" "$EARLIER/lexarion" >>"$TMP/start.earlier"
done

# The lookup window: opened from the console's second button (Tab Tab Tab, then space timed),
# closed with Esc; each later opening followed by an empty dialog of its size, opened by space
# on a button the same way. Then the selection pop-up (ctrl+F9 over a selected word), closed
# with Esc, first and later. The console's memory without the selection key, then with it.
"$BARE" dialog empty "$LOOKUP_W" "$LOOKUP_H" >/dev/null 2>&1 &
PIDS+=($!)
OWNER=$(wait_window owner)
printf 'mice' | xclip -selection primary
xclip_pid=$(pgrep -n -x xclip || true)
[ -n "$xclip_pid" ] && PIDS+=("$xclip_pid")
for run in $(seq "$RUNS"); do
    config without
    start_logged_in
    awk '/^Rss:/ { r = $2 } /^Private_Dirty:/ { d = $2 } END { print r, d }' \
        "/proc/$APP/smaps_rollup" >>"$TMP/memory.without"
    for opening in 1 2 3 4; do
        focus "$CONSOLE"
        # The button keeps the focus once reached.
        [ "$opening" != 1 ] || xdotool key Tab Tab Tab
        if [ "$opening" = 1 ]; then
            "$WATCH" key 单词速查 space >>"$TMP/lookup.first"
        else
            "$WATCH" key 单词速查 space >>"$TMP/lookup.later"
        fi
        "$WATCH" close 单词速查 Escape
        if [ "$opening" != 1 ]; then
            focus "$OWNER"
            "$WATCH" key empty space >>"$TMP/dialog"
            "$WATCH" close empty Escape
        fi
    done
    stop_program

    config with
    start_logged_in
    awk '/^Rss:/ { r = $2 } /^Private_Dirty:/ { d = $2 } END { print r, d }' \
        "/proc/$APP/smaps_rollup" >>"$TMP/memory.with"
    for opening in 1 2 3; do
        xdotool mousemove 300 300
        if [ "$opening" = 1 ]; then
            "$WATCH" key 查词 ctrl+F9 >>"$TMP/popup.first"
        else
            "$WATCH" key 查词 ctrl+F9 >>"$TMP/popup.later"
        fi
        "$WATCH" close 查词 Escape
    done
    stop_program
done

echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
row() {
    printf '%-44s %8s ms' "$1" "$(cut -d' ' -f1 "$TMP/$2" | median)"
    [ -z "${4:-}" ] || printf '   %-34s %8s ms' "$3" "$(cut -d' ' -f1 "$TMP/$4" | median)"
    echo
}
# The processor time of the programs timed from their start (second column).
cpu_row() {
    printf '%-44s %8s ms' "$1, processor time" "$(cut -d' ' -f2 "$TMP/$2" | median)"
    [ -z "${4:-}" ] || printf '   %-34s %8s ms' "$3" "$(cut -d' ' -f2 "$TMP/$4" | median)"
    echo
}
echo
echo "medians of $RUNS runs (exec or key to the window painted)"
row "start-up to the login window" start.program "a bare Qt window, same size" start.bare
cpu_row "start-up to the login window" start.program "a bare Qt window, same size" start.bare
row "  the bare window with a line of Chinese" start.text
cpu_row "  the bare window with a line of Chinese" start.text
row "  the same with the login window's title and bold caption" start.faces
cpu_row "  the same with the login window's title and bold caption" start.faces
[ -z "$EARLIER" ] || row "start-up to the login window, $XWATCH_EARLIER" start.earlier
[ -z "$EARLIER" ] || cpu_row "start-up to the login window, $XWATCH_EARLIER" start.earlier
row "the lookup window, first opening" lookup.first "" ""
row "the lookup window, later openings" lookup.later "an empty Qt dialog, same size" dialog
row "the selection pop-up, first" popup.first "" ""
row "the selection pop-up, later" popup.later "" ""
memory() {
    printf '%-44s %7.1f MB RSS, %5.1f MB private dirty\n' "$1" \
        "$(cut -d' ' -f1 <"$TMP/$2" | median | awk '{ print $1 / 1024 }')" \
        "$(cut -d' ' -f2 <"$TMP/$2" | median | awk '{ print $1 / 1024 }')"
}
memory "the console, no selection key" memory.without
memory "the console, selection key set" memory.with
# XWATCH_RAW=1: every run's figure as well.
if [ -n "${XWATCH_RAW:-}" ]; then
    for f in "$TMP"/start.* "$TMP"/lookup.* "$TMP"/dialog "$TMP"/popup.* "$TMP"/memory.*; do
        echo "$(basename "$f"): $(tr '\n' ',' <"$f")"
    done
fi
