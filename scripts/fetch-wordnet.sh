#!/usr/bin/env bash
# Gets WordNet 3.0's database, Debian's package wordnet-base 1:3.0-37 (Princeton's WordNet 3.0
# licence), into OUT_DIR: the data and index files, cntlist.rev and the licence (taken from the
# package's copyright file into OUT_DIR/LICENSE). The files of the installed package are used
# when it is installed (scripts/install-deps.sh installs it); otherwise the package is fetched
# with apt-get download into a cache outside the source tree and checked against the archive's
# published hash, and a cached package with the right hash is used without asking again, so
# later builds work offline.
#
# usage: fetch-wordnet.sh OUT_DIR [CACHE_DIR]
#   CACHE_DIR defaults to $LEXARION_CACHE_DIR, else ~/.cache/lexarion.
set -euo pipefail

version=1:3.0-37
deb_name=wordnet-base_3.0-37_all.deb
sha256=61060d960f9ada8fa120872312eccd3ecebfbab8c4579e4f5a74e1cf67620752
files=(data.noun data.verb data.adj data.adv index.noun index.verb index.adj index.adv cntlist.rev)

out_dir=${1:?usage: fetch-wordnet.sh OUT_DIR [CACHE_DIR]}
cache_dir=${2:-${LEXARION_CACHE_DIR:-$HOME/.cache/lexarion}}
deb=$cache_dir/$deb_name

fail() {
    echo "fetch-wordnet: $*" >&2
    exit 1
}

matches() {
    [ -f "$1" ] && [ "$(sha256sum "$1" | cut -d' ' -f1)" = "$sha256" ]
}

installed_version=$(dpkg-query -W -f='${Status} ${Version}' wordnet-base 2>/dev/null || true)
if [ "$installed_version" = "install ok installed $version" ]; then
    root=/
else
    if ! matches "$deb"; then
        command -v apt-get >/dev/null 2>&1 ||
            fail "wordnet-base is not installed and apt-get is missing: install wordnet-base $version (scripts/install-deps.sh), then build again."
        mkdir -p "$cache_dir" || fail "cannot create the cache folder $cache_dir; set LEXARION_CACHE_DIR to a writable folder."
        work=$(mktemp -d "$cache_dir/fetch.XXXXXX")
        trap 'rm -rf "$work"' EXIT
        echo "fetch-wordnet: fetching wordnet-base $version into $cache_dir"
        if ! (cd "$work" && apt-get download "wordnet-base=$version" >apt.log 2>&1); then
            cat "$work/apt.log" >&2 || true
            fail "apt-get could not fetch wordnet-base $version. Install it (scripts/install-deps.sh) or put $deb_name into $cache_dir, then build again."
        fi
        matches "$work/$deb_name" ||
            fail "$deb_name does not match its published hash $sha256: build again to fetch it anew."
        mv -f "$work/$deb_name" "$deb"
    fi
    root=$(mktemp -d "${TMPDIR:-/tmp}/wordnet.XXXXXX")
    trap 'rm -rf "$root"' EXIT
    dpkg-deb -x "$deb" "$root" || fail "cannot unpack $deb; delete it and build again."
fi

mkdir -p "$out_dir"
for f in "${files[@]}"; do
    [ -f "$root/usr/share/wordnet/$f" ] || fail "the package holds no $f."
    cp -f "$root/usr/share/wordnet/$f" "$out_dir/$f.part"
    mv -f "$out_dir/$f.part" "$out_dir/$f"
done
# The licence paragraph of the copyright file ("License: WordNet3.0" up to the next blank line),
# its leading space taken off and its "." lines made blank.
awk '/^License: WordNet3.0/ { on = 1; next } on && /^$/ { exit } on { sub(/^ /, ""); if ($0 == ".") $0 = ""; print }' \
    "$root/usr/share/doc/wordnet-base/copyright" >"$out_dir/LICENSE.part"
[ -s "$out_dir/LICENSE.part" ] || fail "the package's copyright file holds no WordNet licence."
mv -f "$out_dir/LICENSE.part" "$out_dir/LICENSE"
