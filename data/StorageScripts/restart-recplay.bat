#!/bin/sh
# The editor has no recorder service to restart.
exit 0
