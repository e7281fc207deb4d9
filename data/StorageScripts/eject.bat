#!/bin/sh
# The editor's storage folder cannot be ejected; nothing to do.
exit 0
