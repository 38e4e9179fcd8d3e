#!/usr/bin/env bash
# Prints the client's start on a virtual display, as the median of several starts: process
# start to the splash shown, and the splash's timer tick to the main window with all its panes
# (the client reports both moments when VELMORA_TRACE_STARTUP is set). No service is needed:
# the client starts logged out.
# Usage: bench/client-start.sh CLIENT [RUNS]
set -uo pipefail
client=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
runs=${2:-5}
for tool in Xvfb xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "client-start: $tool is missing" >&2; exit 77; }
done

display=$((RANDOM % 400 + 500))
Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
export DISPLAY=":$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

log=$(mktemp)
splash=() building=()
for _ in $(seq "$runs"); do
  : >"$log"
  start=$(date +%s%3N)
  (cd "$(dirname "$client")" &&
    exec env VELMORA_TRACE_STARTUP=1 VELMORA_PRIMARY_URL=http://127.0.0.1:9/ "$client") 2>"$log" &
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
rm -f "$log"
median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
printf 'start-to-splash-ms %s\ntick-to-main-window-ms %s\n' "$(median "${splash[@]}")" \
  "$(median "${building[@]}")"
