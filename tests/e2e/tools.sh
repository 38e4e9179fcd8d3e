#!/usr/bin/env bash
# Tools end to end: a demo user opens two tools one after the other from "便民魔方"; exactly one
# browser program is left, showing the second tool's page of the stand-in's tools site.
# Usage: tools.sh SERVICE CLIENT SCREENSHOT_DIR
# Exits 77 (skipped) when Xvfb, xdotool, ImageMagick's import or the accessibility bus is missing,
# or when the browser program was not built beside the client.
set -uo pipefail
export LC_ALL=C.UTF-8

source "$(dirname "$0")/lib.sh"
e2e_start "$0" "$@"
if [ ! -x "$(dirname "$client")/velmora-browser" ]; then
  echo "skip: velmora-browser is not beside the client"
  exit 77
fi

browsers() { pgrep -x velmora-browser || true; }
[ -z "$(browsers)" ] || fail "a velmora-browser is already running: $(browsers)"

desktop_start_accessibility
desktop_start_service "$service"
e2e_open_client
log_in zhuanye01 demo1234

# The catalogue at -5,10 in the pane (8,133 on the screen): tiles of 108 x 88 after 14 pixels.
click 350 77 # "便民魔方"
open_tool() { # n (from 1, first row)
  xdotool mousemove $((3 + 14 + 108 * ($1 - 1) + 54)) 187 click --repeat 2 --delay 80 1
}
open_tool 1
wait_for 30 "the browser window" window_named 便民综合类
one_browser_showing() { # page
  local pids
  pids=$(browsers)
  [ "$(printf '%s\n' "$pids" | grep -c .)" -eq 1 ] &&
    tr '\0' ' ' <"/proc/$pids/cmdline" | grep -qF "/tools/$1.html"
}
wait_for 10 "one browser showing tool 1" one_browser_showing 1

# Without a window manager the browser window covers the main window: bring that back on top, as
# a click on it would.
for id in $(xdotool search --onlyvisible --name '^Velmora$' 2>/dev/null); do
  xdotool windowraise "$id" 2>/dev/null
done
sleep 0.5
open_tool 2
wait_for 30 "one browser showing tool 2" one_browser_showing 2
wait_for 30 "the second browser window" window_named 便民综合类
sleep 3 # the page loads
read -r x y size < <(window_place 便民综合类)
[ "$size" = 755x644 ] || fail "the browser window is $size, not 755x644"
[ "$(xdotool search --onlyvisible --name '^便民综合类$' | grep -c .)" -eq 1 ] ||
  fail "more than one browser window is shown"
shot 1-second-tool "$size+$x+$y"

# Closing the client ends the browser with it.
kill "$client_pid" 2>/dev/null || true
no_browser() { [ -z "$(browsers)" ]; }
wait_for 15 "no browser after the client" no_browser

echo "tools end to end: passed"
