#!/usr/bin/env bash
# The keyboard alone, end to end: a demo user logs in, buys phone credit (the number, a face
# value chosen by its digits, the price, the payment dialog reached by Enter, "支付" reached by
# Tab) and moves funds into credit points (Ctrl+6, Ctrl+PgDown, the amount, Enter, the question
# confirmed), with no mouse event at all; the service's books show both. Screenshots show the
# focus on a face-value tile, on a navigation button and on "支付".
# Usage: keyboard.sh SERVICE CLIENT SCREENSHOT_DIR
# Exits 77 (skipped) when Xvfb, xdotool, ImageMagick's import or the accessibility bus is missing.
set -uo pipefail
export LC_ALL=C.UTF-8

source "$(dirname "$0")/lib.sh"
e2e_start "$0" "$@"

demo=zhuanye01
demo_password=demo1234
demo_payment=pay123456
number=13800138000

key() { # keys... (one keystroke each, a moment apart as a person types)
  local k
  for k in "$@"; do
    xdotool key "$k"
    sleep 0.15
  done
}
keys_type() { # text
  xdotool type --delay 60 "$1"
  sleep 0.2
}

# Without a window manager no window has the keyboard until one is given it; a desktop's manager
# gives it to the main window when it appears and again when a window over it goes.
focus_main_window() {
  local id
  for id in $(xdotool search --onlyvisible --name '^Velmora$' 2>/dev/null); do
    if xdotool getwindowgeometry "$id" 2>/dev/null | grep -q 'Geometry: 902x642'; then
      xdotool windowfocus --sync "$id"
      sleep 0.2
      return 0
    fi
  done
  return 1
}

desktop_start_accessibility
desktop_start_service "$service"
e2e_open_client 40
focus_main_window || fail "no main window to give the keyboard to"

# --- task 1: the login (Ctrl+1 puts the focus in the user box)
key ctrl+1
keys_type "$demo"
key Tab
keys_type "$demo_password"
key Return
wait_for 10 "$demo's personal centre" login_pane_gone

before=$(signed_call shuaxin.php "$demo" "$demo_password")
case "$before" in *刷新成功*) ;; *) fail "the service does not refresh the demo user: $before" ;; esac
quote=$(signed_call chaxunjinhuojia.php "$demo" "$demo_password" 话费 "$number" 50)
[ "$(field "$quote" 1)" = 成功 ] || fail "the service has no price for 50元 to $number: $quote"
price=$(field "$quote" 2)

# --- task 2: phone credit
key ctrl+2
keys_type "$number"
# The number check and the first price come from loopback services in a moment.
sleep 2
# Tab reaches the tiles; the digits of 50元 choose it, and the focus stays on it.
key Tab 5 0
sleep 2
shot 1-focus-on-tile 886x477+8+133
# Back in the number box, Enter opens the payment dialog.
key shift+Tab Return
wait_for 10 "the payment dialog" window_named '支付密码'
sleep 0.5
keys_type "$demo_payment"
key Tab
sleep 0.3
shot_window 2-focus-on-pay '支付密码'
key Return
wait_for 10 "the order confirmation" window_named '成功'
shot 3-order-submitted 1280x800+0+0
key Return
wait_for 15 "the payment dialog to close" no_window_named '支付密码'
focus_main_window

after=$(signed_call shuaxin.php "$demo" "$demo_password")
paid=$(/usr/bin/python3 -c 'import sys; print(abs(float(sys.argv[1]) - float(sys.argv[2]) - float(sys.argv[3])) < 0.001)' \
  "$(field "$before" 7)" "$(field "$after" 7)" "$price")
[ "$paid" = True ] ||
  fail "available credit $(field "$after" 7) after paying $price from $(field "$before" 7)"

# --- task 5: funds into credit points
key ctrl+6
# Shift+Tab walks back from the amount box over the three tabs to the navigation bar.
key shift+Tab shift+Tab shift+Tab shift+Tab
sleep 0.3
shot 4-focus-on-navigation 902x642+0+0
key ctrl+Page_Down
sleep 0.3
keys_type 100
key Return
wait_for 10 "the transfer question" window_named '提示：'
sleep 0.3
shot 5-transfer-question 1280x800+0+0
key Return
wait_for 10 "the transfer's success box" window_named '转入成功'
key Return
wait_for 10 "the success box to close" no_window_named '转入成功'

moved=$(signed_call shuaxin.php "$demo" "$demo_password")
funds_ok=$(/usr/bin/python3 -c 'import sys; print(abs(float(sys.argv[1]) - float(sys.argv[2]) - 100) < 0.001)' \
  "$(field "$after" 4)" "$(field "$moved" 4)")
[ "$funds_ok" = True ] || fail "account funds $(field "$moved" 4) after moving 100 from $(field "$after" 4)"
shot 6-after-transfer 902x642+0+0

echo "keyboard alone end to end: passed"
