#!/bin/bash
# Runs a test program with its temporary folders on a disk the test can fill: a small tmpfs
# mounted in a private mount namespace where the system allows one (as root, or as a user in a
# user namespace of its own); elsewhere (a container without those rights) through the
# preloaded library that makes writes below the folder fail with ENOSPC while the test's filler
# exists. The program learns which way it runs from LEXARION_FULL_DISK_WAY.
#   fulldisk.sh PROGRAM SHIM [ARGUMENTS...]
set -u
program=$1
shim=$2
shift 2
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

# The mount and the program, run inside the new namespace.
inner='mount -t tmpfs -o size=1m,mode=0777 lexarion-full "$0" || exit 125
export TMPDIR="$0" LEXARION_FULL_DISK="$0" LEXARION_FULL_DISK_WAY=tmpfs
exec "$@"'
for flags in -m -rm; do
    if unshare $flags --propagation private sh -c 'mount -t tmpfs -o size=64k none "$0"' \
        "$folder" 2>/dev/null; then
        unshare $flags --propagation private sh -c "$inner" "$folder" "$program" "$@"
        exit $?
    fi
done
TMPDIR="$folder" LEXARION_FULL_DISK="$folder" LEXARION_FULL_DISK_WAY=preload \
    LD_PRELOAD="$shim" "$program" "$@"
