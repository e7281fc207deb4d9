#!/bin/sh
# The editor's storage is a folder of the PC: it is never formatted.
exit 1
