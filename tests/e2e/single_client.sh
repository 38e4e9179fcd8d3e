#!/usr/bin/env bash
# One client per user's data, end to end. A demo user's client runs with an order book in the
# run's data folder; a second start on the same folder hands over to it and ends at once (status
# 0), leaving the first running and the book as it was. The first is then killed (kill -9): its
# lock is left behind, and the next start takes it over and is the client, to which a later start
# hands over again. Last, that client is stopped (kill -STOP): a start on its folder waits for an
# answer that does not come, says so in a message box and ends (status 1) without becoming a
# second client.
# Usage: single_client.sh SERVICE CLIENT SCREENSHOT_DIR
# Exits 77 (skipped) when Xvfb, xdotool, ImageMagick's import or the accessibility bus is missing.
set -uo pipefail
export LC_ALL=C.UTF-8

source "$(dirname "$0")/lib.sh"
e2e_start "$0" "$@"

demo=zhuanye01
demo_password=demo1234
data="$work/data/velmora"
book="$data/orders/$demo.json"
lock="$data/velmora.lock"

# Whether a process started by this script has ended (a child that ended stays a zombie until
# it is waited for).
ended() { # pid
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null)
  [ -z "$state" ] || [[ $state == Z* ]]
}
# The process that holds the data folder, as its lock file names it.
lock_holder() { head -n 1 "$lock" 2>/dev/null; }
held_by() { [ "$(lock_holder)" = "$1" ]; }
main_windows() { xdotool search --onlyvisible --name '^Velmora$' 2>/dev/null | wc -l; }
# The window named "Velmora" of one process (the main window, or a message box).
window_of() { xdotool search --all --pid "$1" --onlyvisible --name '^Velmora$' | head -n 1; }
# The topmost window shown (the root's children come top first), as xdotool numbers windows.
top_window() {
  local id
  for id in $(xwininfo -root -children | awk '$1 ~ /^0x/ { print $1 }'); do
    if xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
      printf '%d\n' "$id"
      return
    fi
  done
}
# A start on the run's data folder that must end by itself: its exit status.
start_expecting_end() { # what
  start_client
  local pid=$client_pid
  wait_for 30 "$1 to end" ended "$pid"
  wait "$pid"
}

# --- the first client, with a finished order of today in the demo user's book
mkdir -p "$data/orders"
cat >"$book" <<JSON
{
    "orders": [
        {
            "extra": "", "faceValue": "100", "kind": "话费充值", "number": "2026010100000001",
            "option": "", "price": 98.5, "stage": "succeeded", "status": "成功",
            "submittedAt": "$(date '+%F') 08:00:00", "target": "13800138000"
        }
    ],
    "user": "$demo"
}
JSON
desktop_start_service "$service"
e2e_open_client
first=$client_pid
log_in "$demo" "$demo_password"
held_by "$first" || fail "the lock names $(lock_holder), not the client $first"
sleep 2 # whatever the client writes of the book after its login
cp "$book" "$work/book-before.json"
shot 1-first-client

# --- a second start on the same data hands over and ends
# Another window over the first client's, so that its coming forward shows.
xmessage -name cover -geometry 500x300+100+100 "over the client" >/dev/null 2>&1 &
pids+=($!)
wait_for 10 "the covering window" window_named cover
[ "$(top_window)" = "$(xdotool search --onlyvisible --name '^cover$')" ] ||
  fail "the covering window is not on top"
start_expecting_end "the second start"
status=$?
[ "$status" = 0 ] || fail "the second start ended with status $status"
ended "$first" && fail "the first client ended"
[ "$(main_windows)" = 1 ] || fail "$(main_windows) main windows"
[ "$(top_window)" = "$(window_of "$first")" ] ||
  fail "the first client's main window did not come forward"
shot 2-first-client-forward 1280x800+0+0
cmp -s "$book" "$work/book-before.json" || fail "the order book changed: $(cat "$book")"
held_by "$first" || fail "the lock names $(lock_holder) after the handover"

# --- the first client is killed: its lock stays, and the next start takes it over
kill -9 "$first"
wait "$first" 2>/dev/null
held_by "$first" || fail "the killed client's lock is gone"
start_client
third=$client_pid
wait_for 20 "the next client's main window" main_window_shown
held_by "$third" || fail "the lock left by the killed client names $(lock_holder), not $third"
cmp -s "$book" "$work/book-before.json" || fail "the order book changed"
shot 3-client-after-kill
start_expecting_end "a start after the takeover"
status=$?
[ "$status" = 0 ] || fail "a start after the takeover ended with status $status"
ended "$third" && fail "the client that took the lock over ended"

# --- a client that does not answer: told, and no second client
kill -STOP "$third"
start_client
fourth=$client_pid
wait_for 40 "the message that the client does not answer" grep -q '没有响应' "$work/client.log"
wait_for 10 "the message box" window_of "$fourth" >/dev/null
box=$(window_of "$fourth")
read -r x y size < <(xdotool getwindowgeometry "$box" | awk '
  /Position:/ { split($2, p, ","); x = p[1]; y = p[2] }
  /Geometry:/ { print x, y, $2; exit }')
shot 4-no-answer "$size+$x+$y"
[ "$size" != 902x642 ] || fail "the start beside a client that does not answer shows a main window"
held_by "$third" || fail "the lock names $(lock_holder) while the client does not answer"
# "OK" by the keyboard, once the box has the focus.
press_ok() {
  xdotool windowfocus "$box" sleep 0.3 key Return
  sleep 0.5
  ended "$fourth"
}
wait_for 20 "the start to end after its message" press_ok
wait "$fourth"
status=$?
[ "$status" = 1 ] || fail "the start beside a client that does not answer ended with status $status"
kill -CONT "$third"
sleep 1
ended "$third" && fail "the stopped client ended"
held_by "$third" || fail "the lock names $(lock_holder) at the end"

echo "one client per user's data: passed"
