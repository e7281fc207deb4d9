#!/bin/sh
# Folders that refuse a save as a real disk does, for the failure cases: under the root folder,
# "full", "readonly" and "denied", each a small file system of its own that a case can fill,
# make read-only or protect. "cleanup" takes them away again. Mounting needs the superuser:
# elsewhere the root holds a file "unavailable" saying why, and the cases skip those rows.
set -u
action=$1
root=$2
folders="full readonly denied"

release() {
    for name in $folders; do
        if [ -d "$root/$name" ]; then
            chattr -i "$root/$name" 2>/dev/null
            mountpoint -q "$root/$name" && umount "$root/$name"
        fi
    done
    rm -rf "$root"
}

case $action in
setup)
    release
    mkdir -p "$root"
    for name in $folders; do
        mkdir -p "$root/$name"
        if ! mount -t tmpfs -o size=32m,mode=0700 tz8-refusing "$root/$name" 2>"$root/unavailable"; then
            exit 0
        fi
    done
    rm -f "$root/unavailable"
    ;;
cleanup)
    release
    ;;
*)
    echo "usage: $0 setup|cleanup <root>" >&2
    exit 2
    ;;
esac
