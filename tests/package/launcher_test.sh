#!/usr/bin/env bash
# The menu command over an installation made with `cmake --install`: the first start gives the
# user a program folder of links in $XDG_DATA_HOME/lexarion and starts the program there; a
# later start after an upgrade links what is new, drops what is gone, and leaves the user's
# users/ folder and their own lists alone. The real program starts each time (offscreen).
#
#     launcher_test.sh <build folder>
set -euo pipefail

# An installed program finds its modules beside itself, never through the build's library path
# (the sanitized build sets one).
unset LD_LIBRARY_PATH

build=$(readlink -f "$1")
work=$(mktemp -d /tmp/lexarion-launcher.XXXXXX)
program_pid=""
cleanup() {
    [ -n "$program_pid" ] && kill -KILL "$program_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

prefix=$work/opt/lexarion
cmake --install "$build" --prefix "$prefix" >/dev/null
installed=$prefix/lib/lexarion
export HOME=$work/home QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"

# Starts the menu command $1 and waits until it has become the program $2 in the user's folder.
start() {
    "$prefix/bin/$1" >"$work/stdout" 2>"$work/stderr" &
    program_pid=$!
    for _ in $(seq 200); do
        if [ "$(readlink -f "/proc/$program_pid/exe" 2>/dev/null)" = "$installed/$2" ]; then
            kill "$program_pid" 2>/dev/null
            wait "$program_pid" 2>/dev/null || true
            program_pid=""
            return 0
        fi
        kill -0 "$program_pid" 2>/dev/null || { cat "$work/stderr"; fail "$1 ended: no $2 started"; }
        sleep 0.05
    done
    fail "$1 did not start $2"
}
linked() { [ -L "$1" ] && [ "$(readlink -f "$1")" = "$(readlink -f "$2")" ]; }

echo "== first start, XDG_DATA_HOME set"
export XDG_DATA_HOME=$work/data
folder=$XDG_DATA_HOME/lexarion
start lexarion lexarion
[ -d "$folder/users" ] && [ ! -L "$folder/users" ] || fail "no users/ folder of the user's own"
for item in lexarion hueforge lib Tips help Pictures Dicts/cet-4.wsl Dicts/All.wsl Dicts/All_cn.idx \
    Skins/WindowsXP Skins/Jade; do
    linked "$folder/$item" "$installed/$item" || fail "$item is not a link to the installation"
done
[ ! -L "$folder/Dicts" ] && [ ! -L "$folder/Skins" ] || fail "Dicts/ and Skins/ must be the user's"
[ -z "$(find "$installed" -newer "$work/stdout" -print -quit)" ] || fail "wrote below the installation"

echo "== the user's own files, then an upgrade that adds one list and drops another"
mkdir -p "$folder/users/Ann"
printf '[General]\r\nGroupSize=7\r\n' >"$folder/users/Ann/config.ini"
printf 'mine#我的\r\n' >"$folder/Dicts/mine.wsl"
rm "$folder/Dicts/toefl.wsl" # the user's own list in place of an installed one
printf 'toefl#我的托福\r\n' >"$folder/Dicts/toefl.wsl"
printf 'LastUser=Ann\r\n' >"$folder/config.ini"
before=$(cd "$folder" && find users config.ini Dicts/mine.wsl Dicts/toefl.wsl -type f -exec md5sum {} +)
printf 'new#新\r\n' >"$installed/Dicts/new.wsl"
rm "$installed/Dicts/gre.wsl"
start hueforge hueforge
linked "$folder/Dicts/new.wsl" "$installed/Dicts/new.wsl" || fail "the new list is not linked"
[ ! -e "$folder/Dicts/gre.wsl" ] && [ ! -L "$folder/Dicts/gre.wsl" ] || fail "the dropped list's link stays"
after=$(cd "$folder" && find users config.ini Dicts/mine.wsl Dicts/toefl.wsl -type f -exec md5sum {} +)
[ "$before" = "$after" ] || fail "the user's own files changed"

echo "== XDG_DATA_HOME unset or relative: ~/.local/share"
for data in "" relative/data; do
    export XDG_DATA_HOME=$data
    rm -rf "$HOME/.local"
    start lexarion lexarion
    linked "$HOME/.local/share/lexarion/lexarion" "$installed/lexarion" ||
        fail "no program folder in ~/.local/share with XDG_DATA_HOME='$data'"
done
echo "== lexarion-lists runs where it is installed, on the files it is given"
export XDG_DATA_HOME=$work/lists-data
mkdir -p "$work/lists"
cd "$work/lists"
printf 'a#一\r\nb#二#[bi:]\r\n' >in.wsl
"$prefix/bin/lexarion-lists" export in.wsl out.tsv >/dev/null || fail "lexarion-lists export failed"
"$prefix/bin/lexarion-lists" import out.tsv back.wsl >/dev/null || fail "lexarion-lists import failed"
[ "$(iconv -f GB18030 -t UTF-8 back.wsl | tail -n 2)" = "$(cat in.wsl)" ] || fail "the list did not come back as it was"
# An Anki package goes through the formats module, found beside the installed program.
"$prefix/bin/lexarion-lists" export in.wsl out.apkg >"$work/apkg.txt" 2>&1 ||
    fail "lexarion-lists export to .apkg failed: $(cat "$work/apkg.txt")"
"$prefix/bin/lexarion-lists" import out.apkg fromanki.wsl >"$work/apkg.txt" 2>&1 ||
    fail "lexarion-lists import of .apkg failed: $(cat "$work/apkg.txt")"
iconv -f GB18030 -t UTF-8 fromanki.wsl | grep -q '^b#二' || fail "the package did not come back"
# Without the module the import says what is missing, and writes nothing.
mv "$installed/lib/liblexarion-formats.so" "$work/formats.so"
if "$prefix/bin/lexarion-lists" import out.apkg missing.wsl >"$work/apkg.txt" 2>&1; then
    fail "an import without the formats module succeeded"
fi
mv "$work/formats.so" "$installed/lib/liblexarion-formats.so"
grep -q "组件 liblexarion-formats.so 无法载入" "$work/apkg.txt" ||
    fail "the missing module is not named: $(cat "$work/apkg.txt")"
[ ! -e missing.wsl ] || fail "a list was written without the formats module"
[ ! -e "$XDG_DATA_HOME/lexarion" ] || fail "lexarion-lists made a program folder"
[ -f "$prefix/share/man/man1/lexarion-lists.1.gz" ] || fail "no manual page of lexarion-lists"
echo "ok"
