#!/usr/bin/env bash
# Builds the tests with a sanitizer in a folder of their own and runs them through ctest.
#
#   scripts/sanitize.sh asan [ctest args]   AddressSanitizer, UndefinedBehaviorSanitizer and leak
#                                           detection over every test (build-asan/)
#   scripts/sanitize.sh tsan [ctest args]   ThreadSanitizer over the labels of the thread code
#                                           (build-tsan/)
#
# A report fails the test it came from. Leaks of third-party libraries are suppressed by
# scripts/sanitize/lsan.supp, the accesses of uninstrumented third-party libraries by
# scripts/sanitize/tsan.supp, each with its reason; the project's own faults never are.
# TZ8_JOBS sets the build's and ctest's parallelism (default: the processor count).
# The exit code is ctest's.
set -euo pipefail
cd "$(dirname "$0")/.."
source ./scripts/prepare.sh

kind=${1:-}
case "$kind" in
  asan)
    option=TZ8_SANITIZE
    labels=()
    ;;
  tsan)
    option=TZ8_TSAN
    labels=(-L '^(os|TMS|vcom|comctrl|KSDP|KMDP|ChannelLink|dbgc|ZephraMMS|ZephraCore|ZephraCoreServices|ZephraDeviceControl|ZephraGUI|editor)$')
    ;;
  *)
    echo "usage: $0 asan|tsan [ctest args]" >&2
    exit 2
    ;;
esac
shift

TZ8_BUILD_DIR=build-$kind
jobs=${TZ8_JOBS:-$(nproc)}
suppressions=$PWD/scripts/sanitize

tz8_install_packages
tz8_configure -D$option=ON -DTZ8_BUILD_BENCHMARKS=OFF
cmake --build "$TZ8_BUILD_DIR" -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$suppressions/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$suppressions/tsan.supp
ctest --test-dir "$TZ8_BUILD_DIR" --output-on-failure -j "$jobs" "${labels[@]}" "$@"
