#!/usr/bin/env bash
# Runs a test program where the offscreen platform will not do (a system tray): on a virtual X
# display and a session bus of its own, with Qt's X platform.
# Usage: on-x-display.sh PROGRAM [ARGUMENTS...]; exits 77 (skipped) without Xvfb or dbus-run-session.
set -uo pipefail
for tool in Xvfb dbus-run-session; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skip: $tool is not installed"
    exit 77
  fi
done
work=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
exec 4>"$work/display"
Xvfb -displayfd 4 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
exec 4>&-
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
if ! [ -s "$work/display" ]; then
  echo "no virtual display: $(cat "$work/xvfb.log")" >&2
  exit 1
fi
DISPLAY=":$(head -n 1 "$work/display")" QT_QPA_PLATFORM=xcb dbus-run-session -- "$@"
