#!/usr/bin/env bash
# Installs what the build needs, builds everything and runs every test through ctest.
# The exit code is ctest's.
set -euo pipefail
cd "$(dirname "$0")"
source ./scripts/prepare.sh

tz8_install_packages
tz8_configure_and_build
./scripts/build-times.py "$TZ8_BUILD_DIR" || true
ctest --test-dir "$TZ8_BUILD_DIR" --output-on-failure -j "$(nproc)"
