#!/usr/bin/env bash
# Prints the client's start on a virtual display, as the median of several starts: process
# start to the splash shown, and the splash's timer tick to the main window with the login pane
# (the client reports both moments when VELMORA_TRACE_STARTUP is set). No service is needed:
# the client starts logged out, on a data folder of its own (so that a client the user runs is
# not the one that comes forward). With BASELINE (bench/HelloWidgets.cpp), that program is
# started the same way before each of the client's starts, and its start to its window shown is
# printed beside. The display is $CLIENT_START_DISPLAY when set, a virtual display of its own otherwise.
# Usage: bench/client-start.sh CLIENT [RUNS [BASELINE]]
set -uo pipefail
client=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
runs=${2:-5}
baseline=${3:-}
source "$(dirname "$0")/../scripts/lib/desktop.sh"
desktop_begin
if [ -n "${CLIENT_START_DISPLAY:-}" ]; then
  export DISPLAY="$CLIENT_START_DISPLAY"
else
  command -v Xvfb >/dev/null || { echo "client-start: Xvfb is missing" >&2; exit 77; }
  desktop_start_display
fi

log="$work/start.log"
splash=() building=() hello=()
for _ in $(seq "$runs"); do
  if [ -n "$baseline" ]; then
    start=$(date +%s%3N)
    shown=$("$baseline" 2>/dev/null | awk '/^shown-at-ms/ { print $2 }')
    [ -n "$shown" ] && hello+=("$((shown - start))")
  fi
  : >"$log"
  start=$(date +%s%3N)
  (cd "$(dirname "$client")" &&
    exec env VELMORA_TRACE_STARTUP=1 VELMORA_PRIMARY_URL=http://127.0.0.1:9/ \
      XDG_DATA_HOME="$work/data" "$client") 2>"$log" &
  pid=$!
  for _ in $(seq 100); do grep -q '^startup main-window' "$log" && break; sleep 0.05; done
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  shown=$(awk '/^startup splash-shown/ { print $3 }' "$log")
  tick=$(awk '/^startup tick/ { print $3 }' "$log")
  main=$(awk '/^startup main-window/ { print $3 }' "$log")
  [ -n "$shown" ] && [ -n "$main" ] || { echo "client-start: no start-up trace" >&2; exit 1; }
  splash+=("$((shown - start))")
  building+=("$((main - tick))")
done
median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
printf 'start-to-splash-ms %s\ntick-to-main-window-ms %s\n' "$(median "${splash[@]}")" \
  "$(median "${building[@]}")"
if [ "${#hello[@]}" -gt 0 ]; then
  printf 'baseline-start-to-shown-ms %s\n' "$(median "${hello[@]}")"
fi
