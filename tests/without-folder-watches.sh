#!/bin/sh
# Runs a test program where no folder can be watched, as on a machine whose other programs hold
# every watch the system grants the user: in a user namespace of its own that grants none.
# Ends with 77 (skipped) where the system makes no user namespaces.
#
#   without-folder-watches.sh PROGRAM [ARGUMENT...]
unshare --user --map-root-user true 2>/dev/null || exit 77
exec unshare --user --map-root-user sh -c '
  echo 0 > /proc/sys/user/max_inotify_instances || exit 77
  exec "$@"' without-folder-watches "$@"
