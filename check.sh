#!/usr/bin/env bash
# Installs what the build needs, builds everything and runs every test through ctest.
# The exit code is ctest's.
set -euo pipefail
cd "$(dirname "$0")"
source ./scripts/prepare.sh

tz8_install_packages
tz8_configure_and_build
./scripts/build-times.py "$TZ8_BUILD_DIR" || true
# The cases mostly wait for conditions, not for a core: four per core keep the cores busy, and
# the suite holds at three per core with every core also taken by other work.
ctest --test-dir "$TZ8_BUILD_DIR" --output-on-failure -j "$((4 * $(nproc)))"
