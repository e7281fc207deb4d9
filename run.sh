#!/usr/bin/env bash
# Installs what the build needs, builds the editor and starts it, passing the arguments on (an
# optional project file, taken relative to the folder run.sh was called from). The editor runs
# from its run folder <build>/app/editor, where its data files lie.
set -euo pipefail

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM+set}" ]; then
  echo "run.sh: no display (DISPLAY and WAYLAND_DISPLAY are empty); start it in a desktop session" >&2
  exit 1
fi

caller=$PWD
cd "$(dirname "$0")"
source ./scripts/prepare.sh

tz8_install_packages
tz8_configure
tz8_build tz8-editor
editor=$(realpath "$TZ8_BUILD_DIR/app/editor/tz8-editor")
cd "$caller"
exec "$editor" "$@"
