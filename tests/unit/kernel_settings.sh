#!/bin/sh
# Keeps and puts back the kernel settings that the guard tests switch for the whole machine, around the
# CTest entry that runs them: a run killed on its time limit cannot put them back itself.
#   kernel_settings.sh keep FILE      writes the current values into FILE
#   kernel_settings.sh restore FILE   sets every value FILE holds that differs now, then removes FILE
set -eu
file=$2
case $1 in
keep)
    : >"$file"
    for s in fs/protected_regular fs/protected_symlinks; do
        if [ -r "/proc/sys/$s" ]; then
            echo "$s $(cat "/proc/sys/$s")" >>"$file"
        fi
    done
    ;;
restore)
    [ -f "$file" ] || exit 0
    status=0
    while read -r s v; do
        if [ "$(cat "/proc/sys/$s")" != "$v" ]; then
            echo "$v" >"/proc/sys/$s" || status=1
            echo "put $s back to $v"
        fi
    done <"$file"
    rm -f "$file"
    exit $status
    ;;
*)
    echo "usage: $0 keep|restore FILE" >&2
    exit 2
    ;;
esac
