#!/bin/sh
# Prints the label of the storage folder: on a PC, the folder's own name.
[ "$#" -eq 1 ] && [ -d "$1" ] || exit 2
printf '%s' "$(basename -- "$1")"
