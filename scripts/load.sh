#!/usr/bin/env bash
# Keeps every core busy, to run the tests on a loaded machine.
#
#   scripts/load.sh [seconds] [workers]
#
# Starts `workers` busy loops (default: the processor count) at the lowest priority (nice 19)
# and stops them after `seconds` (default 3600), on Ctrl-C, or when killed (TERM, HUP). The busy
# loops are shell loops, nothing to install; each also ends by itself after `seconds`. For
# example, in one terminal:
#
#   scripts/load.sh 1800
#
# and in another:
#
#   ctest --test-dir build -j 24 --repeat until-fail:3
set -euo pipefail

seconds=${1:-3600}
workers=${2:-$(nproc)}
case "$seconds$workers" in
  *[!0-9]*)
    echo "usage: $0 [seconds] [workers]" >&2
    exit 2
    ;;
esac

pids=()
stop() {
  trap - EXIT INT TERM HUP
  if ((${#pids[@]})); then
    kill "${pids[@]}" 2>/dev/null || true
    wait "${pids[@]}" 2>/dev/null || true
  fi
}
trap stop EXIT
trap 'stop; exit 130' INT
trap 'stop; exit 143' TERM HUP

for ((worker = 0; worker < workers; ++worker)); do
  # each loop also ends by itself at the time, should this script be killed with SIGKILL
  nice -n 19 bash -c 'while ((SECONDS < $0)); do :; done' "$seconds" &
  pids+=("$!")
done
echo "load.sh: $workers busy loops for ${seconds}s (pids ${pids[*]})" >&2
# sleep in the background so that a signal ends the wait at once
sleep "$seconds" &
sleeper=$!
pids+=("$sleeper")
wait "$sleeper" || true
