# End-to-end harness: the real program in a fixture program folder on its own Xvfb display,
# driven with xdotool. Sourced by the test scripts; later windows add their checks the same way.
#
#   e2e_begin                    make a program folder, start Xvfb (sets PROGRAM, DISPLAY); the
#                                screen is 1024x768 unless E2E_SCREEN names another size
#   e2e_desktop                  add a window manager and a system tray to the display
#   e2e_window_manager           add only the window manager (openbox)
#   e2e_tiling_window_manager    add a tiling window manager instead (i3, as installed)
#   e2e_accessibility_bus        add a session bus and the accessibility bus (AT-SPI)
#   e2e_private_session_bus      add a session bus that starts no service of the machine's
#   e2e_wait_tray_icon [SECS]    wait for the program's icon in the tray, print its id
#   e2e_click WINDOW X Y [BUTTON [COUNT]]  click at X, Y inside WINDOW
#   e2e_write RELATIVE TEXT      write a file of the program folder (UTF-8 text as given)
#   e2e_start                    start the program (sets PROGRAM_PID, STARTED_AT)
#   e2e_wait_window NAME [SECS]  wait for a visible window titled NAME, print its id
#   e2e_log_in NAME              log NAME in at the login window, print the console's id
#   e2e_no_window NAME           true when no visible window is titled NAME
#   e2e_wait_no_window NAME      wait until no visible window is titled NAME (5 s)
#   e2e_wait_focus WINDOW [SECS] wait until WINDOW has the keyboard focus
#   e2e_type WINDOW TEXT, e2e_key WINDOW KEY...
#   e2e_wait_exit [SECS]         wait for the program to end; its exit code in EXIT_CODE
#   e2e_expect_saved_end NAME    wait for a clean end (exit code 0) that wrote "LastUser=NAME"
#   e2e_shot FILE                screenshot of the whole display
#   e2e_use_shipped_dictionary   link the shipped lookup files into the program folder
#   e2e_fail MESSAGE             report and stop
set -euo pipefail

E2E_BUILD=${E2E_BUILD:?the build folder}
E2E_SOURCE=${E2E_SOURCE:?the source folder}

# Milliseconds of the clock, so that a wait of one second lasts a whole second.
e2e_now_ms() { date +%s%3N; }

e2e_fail() {
    echo "FAIL: $*" >&2
    if [ -n "${DISPLAY:-}" ] && [ -n "${E2E_TMP:-}" ]; then
        import -window root "$E2E_TMP/failure.png" 2>/dev/null &&
            echo "screenshot: $E2E_TMP/failure.png" >&2 || true
        touch "$E2E_TMP/.keep" # seen by the cleanup even when failing inside $(...)
        cp "$E2E_TMP/stderr" "$E2E_TMP/stderr.txt" 2>/dev/null || true
    fi
    exit 1
}

e2e_stop_process() {
    local pid=$1
    kill -0 "$pid" 2>/dev/null || return 0
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.05
    done
    kill -KILL "$pid" 2>/dev/null || true
}

e2e_cleanup() {
    # The program first, so it never sees its display vanish; then the desktop around it.
    [ -n "${PROGRAM_PID:-}" ] && e2e_stop_process "$PROGRAM_PID"
    [ -n "${BUS_LAUNCHER_PID:-}" ] && e2e_stop_process "$BUS_LAUNCHER_PID"
    [ -n "${SESSION_BUS_PID:-}" ] && e2e_stop_process "$SESSION_BUS_PID"
    [ -n "${TRAY_PID:-}" ] && e2e_stop_process "$TRAY_PID"
    [ -n "${WM_PID:-}" ] && e2e_stop_process "$WM_PID"
    if [ -n "${XVFB_PID:-}" ]; then
        flock "$E2E_DISPLAY_LOCK"
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        flock -u "$E2E_DISPLAY_LOCK"
    fi
    if [ -n "${E2E_TMP:-}" ]; then
        if [ -e "$E2E_TMP/.keep" ] || [ -n "${E2E_KEEP:-}" ]; then
            echo "kept: $E2E_TMP" >&2
        else
            rm -rf "$E2E_TMP"
        fi
    fi
}

e2e_begin() {
    E2E_TMP=$(mktemp -d /tmp/lexarion-e2e.XXXXXX)
    trap e2e_cleanup EXIT
    PROGRAM="$E2E_TMP/Lexarion"
    mkdir -p "$PROGRAM/users" "$PROGRAM/Dicts" "$PROGRAM/Tips"
    cp "$E2E_BUILD/Lexarion/lexarion" "$PROGRAM/"
    [ -d "$E2E_BUILD/Lexarion/lib" ] && cp -r "$E2E_BUILD/Lexarion/lib" "$PROGRAM/"
    cp -r "$E2E_BUILD/Lexarion/Pictures" "$E2E_BUILD/Lexarion/help" "$PROGRAM/"
    [ -d "$E2E_BUILD/Lexarion/Skins" ] && cp -r "$E2E_BUILD/Lexarion/Skins" "$PROGRAM/"
    printf 'abandon#放弃#ə\x27bændən\r\nability#能力\r\n' > "$PROGRAM/Dicts/cet-4.wsl"
    export XDG_DATA_HOME="$E2E_TMP/data" XDG_RUNTIME_DIR="$E2E_TMP/run"
    # The computer id the program writes its study log under: users/NAME/$E2E_LOG.
    export LEXARION_COMPUTER_ID="${LEXARION_COMPUTER_ID:-e2e}"
    E2E_LOG="studylog-$LEXARION_COMPUTER_ID.txt"
    # This computer's settings of a user, beside users/<name>/config.ini: every setting but the
    # memory model's is written here (a key it lacks is read from config.ini).
    E2E_OWN_SETTINGS="config-$LEXARION_COMPUTER_ID.ini"
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    # A display of our own: Xvfb picks a free number and writes it to the file. Starting and
    # stopping displays is serialised across the tests run in parallel: a display being torn
    # down removes its socket file late, which would cut off a new display of the same number.
    # -noreset: by default the server resets whenever its last client leaves (the readiness
    # check below is such a client) and refuses connections while it does, so a program
    # started at that moment could not open the display.
    local display_file="$E2E_TMP/display" fd
    exec {E2E_DISPLAY_LOCK}>"${TMPDIR:-/tmp}/lexarion-e2e-display.lock"
    flock "$E2E_DISPLAY_LOCK"
    exec {fd}>"$display_file"
    Xvfb -displayfd "$fd" -screen 0 "${E2E_SCREEN:-1024x768}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
    XVFB_PID=$!
    exec {fd}>&-
    for _ in $(seq 200); do
        if [ -s "$display_file" ]; then
            export DISPLAY=":$(head -1 "$display_file")"
            if xdpyinfo >/dev/null 2>&1; then
                flock -u "$E2E_DISPLAY_LOCK"
                return 0
            fi
        fi
        sleep 0.05
    done
    flock -u "$E2E_DISPLAY_LOCK"
    e2e_fail "Xvfb did not start"
}

# A desktop as users have it: openbox manages the windows (activation, minimising) and trayer
# holds the notification area at the top right of the screen.
e2e_desktop() {
    # The tray first: a window manager that is still starting up can drop the request to show
    # a new window, while it takes over windows that are already shown.
    local ready=
    for _ in 1 2 3; do
        trayer --edge top --align right --widthtype pixel --width 120 --heighttype pixel \
            --height 24 --transparent false >>"$E2E_TMP/trayer.log" 2>&1 &
        TRAY_PID=$!
        for _ in $(seq 200); do
            [ -n "$(xdotool search --onlyvisible --class trayer 2>/dev/null)" ] && ready=1 && break
            # A tray that could not connect has ended: start it again.
            kill -0 "$TRAY_PID" 2>/dev/null || break
            sleep 0.05
        done
        [ -n "$ready" ] && break
    done
    [ -n "$ready" ] || e2e_fail "the system tray did not start: $(cat "$E2E_TMP/trayer.log")"
    e2e_window_manager
}

e2e_window_manager() {
    openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
    WM_PID=$!
    for _ in $(seq 200); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.05
    done
    e2e_fail "the window manager did not start"
}

# A tiling desktop: i3 with its stock behaviour (normal windows become tiles, dialogs float) and
# nothing else, no bar and no status line.
e2e_tiling_window_manager() {
    printf 'font pango:DejaVu Sans 8\n' >"$E2E_TMP/i3.config"
    i3 -c "$E2E_TMP/i3.config" >"$E2E_TMP/i3.log" 2>&1 &
    WM_PID=$!
    for _ in $(seq 200); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.05
    done
    e2e_fail "the tiling window manager did not start: $(cat "$E2E_TMP/i3.log")"
}

# A session bus of the test's own that starts nothing of the machine's (no service activation):
# sets DBUS_SESSION_BUS_ADDRESS; the cleanup stops it.
e2e_private_session_bus() {
    cat >"$E2E_TMP/bus.conf" <<'CONF'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen>
<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/>
<allow own="*"/></policy>
</busconfig>
CONF
    DBUS_SESSION_BUS_ADDRESS=$(dbus-daemon --config-file="$E2E_TMP/bus.conf" --fork \
        --print-address=1 --print-pid=3 3>"$E2E_TMP/bus.pid")
    export DBUS_SESSION_BUS_ADDRESS
    SESSION_BUS_PID=$(cat "$E2E_TMP/bus.pid")
}

# A session bus and the accessibility bus on the display, with Qt's bridge always on, so that
# tests/e2e/atspi_tree.py reads and presses the program's controls as a screen reader does.
e2e_accessibility_bus() {
    local address
    address=$(dbus-daemon --session --fork --print-address=1 --print-pid=3 3>"$E2E_TMP/bus.pid")
    export DBUS_SESSION_BUS_ADDRESS=$address
    SESSION_BUS_PID=$(cat "$E2E_TMP/bus.pid")
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$E2E_TMP/atspi.log" 2>&1 &
    BUS_LAUNCHER_PID=$!
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
    for _ in $(seq 100); do
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
            >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    e2e_fail "the accessibility bus did not start: $(cat "$E2E_TMP/atspi.log")"
}

# The tray icon is the program's small window inside the tray: the only visible window named
# after the program (its pop-up menus carry their captions as names).
e2e_wait_tray_icon() {
    local seconds=${1:-15} id
    local deadline=$(($(e2e_now_ms) + seconds * 1000))
    while [ "$(e2e_now_ms)" -lt "$deadline" ]; do
        for id in $(xdotool search --onlyvisible --class '^lexarion$' 2>/dev/null); do
            if [ "$(xdotool getwindowname "$id" 2>/dev/null)" = lexarion ]; then
                echo "$id"
                return 0
            fi
        done
        kill -0 "$PROGRAM_PID" 2>/dev/null || e2e_fail "the program ended while waiting for its tray icon"
        sleep 0.05
    done
    e2e_fail "no tray icon after ${seconds}s"
}

# The 32-bit FNV-1a hash of the bytes of "$1", as the study log's check field has it.
e2e_fnv1a() {
    local hash=2166136261 byte
    for byte in $(printf '%s' "$1" | od -An -v -tu1); do
        hash=$(((hash ^ byte) * 16777619 & 0xFFFFFFFF))
    done
    printf '%08x' "$hash"
}

e2e_click() {
    local window=$1 x=$2 y=$3 button=${4:-1} count=${5:-1}
    xdotool mousemove --window "$window" "$x" "$y" click --repeat "$count" --delay 100 "$button"
}

e2e_write() {
    mkdir -p "$(dirname "$PROGRAM/$1")"
    printf '%s' "$2" > "$PROGRAM/$1"
}

# A case may set E2E_WRAPPER (an array: a command and its arguments) to start the program
# through, e.g. `env` with a faked clock; nothing else the test runs goes through it.
e2e_start() {
    STARTED_AT=$(date +%s%N)
    QT_QPA_PLATFORM=xcb ${E2E_WRAPPER[@]+"${E2E_WRAPPER[@]}"} "$PROGRAM/lexarion" \
        > "$E2E_TMP/stdout" 2> "$E2E_TMP/stderr" &
    PROGRAM_PID=$!
}

e2e_window_ids() {
    xdotool search --onlyvisible --name "^$(printf '%s' "$1" | sed 's/[][\.*^$]/\\&/g')\$" 2>/dev/null || true
}

e2e_wait_window() {
    local name=$1 seconds=${2:-15} id
    local deadline=$(($(e2e_now_ms) + seconds * 1000))
    while [ "$(e2e_now_ms)" -lt "$deadline" ]; do
        id=$(e2e_window_ids "$name" | head -1)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        kill -0 "$PROGRAM_PID" 2>/dev/null || e2e_fail "the program ended while waiting for '$name'"
        sleep 0.05
    done
    e2e_fail "no window '$name' after ${seconds}s"
}

# The user's name typed into the login window and Enter pressed; what follows is the case's to
# wait for (a message box before the console, say).
e2e_submit_login() {
    local login
    login=$(e2e_wait_window "Lexarion用户登陆")
    e2e_replace_text "$login" "$1"
    e2e_key "$login" Return
}

e2e_log_in() {
    e2e_submit_login "$1"
    e2e_wait_window "Lexarion - [$1]" 15
}

e2e_no_window() { [ -z "$(e2e_window_ids "$1")" ]; }

e2e_wait_no_window() {
    for _ in $(seq 100); do
        e2e_no_window "$1" && return 0
        sleep 0.05
    done
    e2e_fail "the window '$1' is still shown"
}

# A window the program activates gets the focus once it is drawn, a moment after it is shown.
e2e_wait_focus() {
    local window=$1 seconds=${2:-5} focused=
    local deadline=$(($(e2e_now_ms) + seconds * 1000))
    while [ "$(e2e_now_ms)" -lt "$deadline" ]; do
        focused=$(xdotool getwindowfocus 2>/dev/null || true)
        [ "$focused" = "$window" ] && return 0
        sleep 0.05
    done
    e2e_fail "window $window did not get the focus within ${seconds}s (focus: $focused)"
}

e2e_focus() {
    xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
}

e2e_type() {
    e2e_focus "$1"
    xdotool type --delay 20 "$2"
}

e2e_key() {
    local window=$1
    shift
    e2e_focus "$window"
    xdotool key --delay 30 "$@"
}

# Selects everything in the focused text box and types over it.
e2e_replace_text() {
    e2e_key "$1" ctrl+a BackSpace
    e2e_type "$1" "$2"
}

e2e_wait_exit() {
    local seconds=${1:-15}
    local deadline=$(($(e2e_now_ms) + seconds * 1000))
    while kill -0 "$PROGRAM_PID" 2>/dev/null; do
        [ "$(e2e_now_ms)" -lt "$deadline" ] || e2e_fail "the program did not end within ${seconds}s"
        sleep 0.05
    done
    EXIT_CODE=0
    wait "$PROGRAM_PID" || EXIT_CODE=$?
    PROGRAM_PID=
}

e2e_expect_saved_end() {
    e2e_wait_exit
    [ "$EXIT_CODE" = 0 ] || e2e_fail "exit code $EXIT_CODE"
    grep -q "LastUser=$1" "$PROGRAM/config.ini" ||
        e2e_fail "LastUser not written: $(cat "$PROGRAM/config.ini" 2>/dev/null)"
}

e2e_shot() { import -window root "$1"; }

# The colour of the pixel "$2","$3" of the window "$1", as "#RRGGBB".
e2e_pixel() {
    import -window "$1" -crop "1x1+$2+$3" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | head -1
}

# Milliseconds since e2e_start.
e2e_elapsed_ms() { echo $((($(date +%s%N) - STARTED_AT) / 1000000)); }

# The shipped lookup files in the fixture's Dicts/.
e2e_use_shipped_dictionary() {
    local dicts="$E2E_BUILD/Lexarion/Dicts"
    [ -s "$dicts/All.wsl" ] && [ -s "$dicts/All_cn.idx" ] || e2e_fail "no shipped dictionary in $dicts"
    ln -s "$dicts/All.wsl" "$PROGRAM/Dicts/All.wsl"
    ln -s "$dicts/All_cn.idx" "$PROGRAM/Dicts/All_cn.idx"
    [ -s "$dicts/All_info.idx" ] && ln -s "$dicts/All_info.idx" "$PROGRAM/Dicts/All_info.idx"
    [ -s "$dicts/All_ex.idx" ] && ln -s "$dicts/All_ex.idx" "$PROGRAM/Dicts/All_ex.idx"
    true
}

# The text of a file of the program folder decoded from GB18030.
e2e_read() { iconv -f GB18030 -t UTF-8 "$PROGRAM/$1"; }

# The user "$1"'s setting "$2" (in any section) as the program reads it: from this computer's
# file when that holds the key, else from config.ini; empty when neither does.
e2e_setting() {
    local file
    for file in "users/$1/$E2E_OWN_SETTINGS" "users/$1/config.ini"; do
        if e2e_read "$file" 2>/dev/null | tr -d '\r' | grep -q "^$2="; then
            e2e_read "$file" | tr -d '\r' | sed -n "s/^$2=//p" | head -1
            return
        fi
    done
}
