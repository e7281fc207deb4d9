#!/bin/sh
# Prints the size and the free space of the file system holding the folder, in MiB: "<total>,<free>".
[ "$#" -eq 1 ] && [ -d "$1" ] || exit 2
df -Pk -- "$1" | awk 'NR == 2 { printf "%d,%d\n", $2 / 1024, $4 / 1024; found = 1 } END { exit found ? 0 : 1 }'
