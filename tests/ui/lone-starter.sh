#!/usr/bin/env bash
# The program without its client module (a broken install): it must say so — on the console and
# in a message box — instead of crashing or showing nothing, and never load a module from the
# working folder. Usage: lone-starter.sh VELMORA
set -uo pipefail
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
cp "$1" "$work/velmora"
# A module in the working folder is not the program's own and must not be loaded.
mkdir "$work/elsewhere"
printf 'not a library' >"$work/elsewhere/velmora-client.so"
(cd "$work/elsewhere" && exec env QT_QPA_PLATFORM=offscreen "$work/velmora") 2>"$work/err.log" &
pid=$!
# Told at the splash's first paint; the splash's tick (1.5 s) comes while the message is open.
for _ in $(seq 100); do
  grep -q 'velmora-client.so' "$work/err.log" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
sleep 2
if ! kill -0 "$pid" 2>/dev/null; then
  wait "$pid"
  status=$?
  # Ended on its own: only with status 1, after the message (never a crash).
  [ "$status" -eq 1 ] || { echo "the program ended with status $status:"; cat "$work/err.log"; exit 1; }
fi
grep -q "程序文件不全" "$work/err.log" || { echo "no message of the missing module:"; cat "$work/err.log"; exit 1; }
grep -q "$work/velmora-client.so\|/velmora/velmora-client.so" "$work/err.log" ||
  { echo "the message names no module path of the program's own:"; cat "$work/err.log"; exit 1; }
[ "$(grep -c '程序文件不全' "$work/err.log")" -eq 1 ] || { echo "told more than once:"; cat "$work/err.log"; exit 1; }
grep -q "elsewhere" "$work/err.log" && { echo "looked in the working folder:"; cat "$work/err.log"; exit 1; }
exit 0
