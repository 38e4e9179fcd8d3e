#!/usr/bin/env bash
# Every order accounted for, end to end: a demo user places a phone-credit order, the service
# completes it a few seconds later, and the client, following it, tells the desktop (a
# notification service of this run's own on its session bus) and refreshes the balances; the
# notice's "查看订单", chosen, shows the order in the records pane. The
# same order again is questioned first ("重复充值提醒"; Enter answers "否"). Then the service
# drops the connection after taking a second order: the client looks it up, reports it placed,
# and the records hold it once. Last, a records row's context menu.
# Usage: orders.sh SERVICE CLIENT SCREENSHOT_DIR NOTIFICATION_SINK
# Exits 77 (skipped) when Xvfb, xdotool, ImageMagick's import or the accessibility bus is missing.
set -uo pipefail
export LC_ALL=C.UTF-8

source "$(dirname "$0")/lib.sh"
e2e_start "$0" "$@"
sink=$(absolute "$4")

demo=zhuanye01
demo_password=demo1234
demo_payment=pay123456
number=13800138000

notes="$work/notes.txt"
: >"$notes"
"$sink" "$notes" view >"$work/sink.log" 2>&1 &
pids+=($!)
wait_for 10 "the notification service" grep -q ready "$work/sink.log"

desktop_start_accessibility
desktop_start_service "$service" --complete-after 4 --log-requests
first_service=$service_pid
e2e_open_client
log_in "$demo" "$demo_password"

before=$(signed_call shuaxin.php "$demo" "$demo_password")
quote() { # face-value -> the price, or fail
  local answer
  answer=$(signed_call chaxunjinhuojia.php "$demo" "$demo_password" 话费 "$number" "$1")
  [ "$(field "$answer" 1)" = 成功 ] || fail "the service has no price for $1元: $answer"
  field "$answer" 2
}
# Whether the service has answered SCRIPT at least N times (its request log).
answered() { # script n [log]
  [ "$(grep -c "$1 answered" "$work/${3:-service.log}")" -ge "$2" ]
}
confirm_order() { # screenshot
  wait_for 15 "the order confirmation" window_named '成功'
  shot_window "$1" '成功'
  xdotool key Return
  wait_for 15 "the payment dialog to close" no_window_named '支付密码'
}

# --- the first order: 100元 to the number
price=$(quote 100)
click 160 77 # "综合缴费"
type_into 512 228 "$number"
wait_for 30 "the price ${price}元" answered chaxunjinhuojia.php 1
click 371 533 # pay
pay_in_dialog 1-payment-dialog "$demo_payment"
confirm_order 2-order-placed

# --- the service completes it; the client tells the desktop and refreshes the balances
wait_for 60 "the notification of the completed order" grep -q '充值成功' "$notes"
line=$(grep '充值成功' "$notes" | head -n 1)
case "$line" in
  Velmora$'\t'充值成功$'\t'"话费充值 $number 面值100 订单号"????????????????$'\t'velmora$'\t'velmora$'\t'default\|查看订单\|view\|查看订单) ;;
  *) fail "the notification is not the order's: $line" ;;
esac
# Its "查看订单" (chosen by the notification service a second later) shows the order's record.
order=$(printf '%s' "$line" | cut -f 3)
order=${order##*订单号}
wait_for 20 "the notified order $order in the records" shows "$order"
shot 2b-notified-order
# Today's orders without a tray: Ctrl+D, the order listed as finished; Escape closes the window.
xdotool key ctrl+d
wait_for 10 "the today's orders window" window_named '今日订单'
sleep 0.5
shot_window 2c-todays-orders '今日订单'
xdotool key Escape
wait_for 10 "the today's orders window to close" no_window_named '今日订单'
wait_for 15 "the client's refresh after the completion" \
  grep -q 'shuaxin.php arrived' "$work/service.log"
click 65 77 # "用户中心"
sleep 1
shot 3-centre-refreshed

# --- the same order again: questioned before the dialog, and Enter answers "否"
click 160 77
sleep 1
click 371 533
wait_for 10 "the repeat question" window_named '重复充值提醒'
shot_window 4-repeat-question '重复充值提醒'
xdotool key Return
wait_for 10 "the question to close" no_window_named '重复充值提醒'
sleep 1
window_named '支付密码' && fail "the payment dialog opened after 否"

# --- the service takes the next order but drops the connection before answering
files_port=${files_url##*:}
files_port=${files_port%/}
outside_port=${outside_url##*:}
outside_port=${outside_port%/}
kill "$first_service"
wait_for 10 "the first service to end" bash -c "! kill -0 $first_service 2>/dev/null"
"$service" --host 127.0.0.1 --port "$script_port" --file-port "$files_port" \
  --outside-port "$outside_port" --db "$work/service.db" --outbox "$outbox" --log-requests \
  --drop-answer chongzhijiekou.php >"$work/service2.log" 2>&1 &
pids+=($!)
wait_for 10 "the service to start again" grep -q 'outside services' "$work/service2.log"

price50=$(quote 50)
click 695 312 # the "50元" tile
wait_for 30 "the price ${price50}元" answered chaxunjinhuojia.php 1 service2.log
click 371 533
pay_in_dialog 5-payment-dialog-dropped "$demo_payment"
confirm_order 6-lost-answer-found
[ "$(grep -c 'chongzhijiekou.php arrived' "$work/service2.log")" = 1 ] ||
  fail "the order was sent $(grep -c 'chongzhijiekou.php arrived' "$work/service2.log") times"
grep -q 'chongzhijiekou.php dropped' "$work/service2.log" || fail "the service answered the order"
listing=$(signed_call chaxun.php "$demo" "$demo_password" 缴费充值记录 今天 \
  "$(date +%F) 00:00:00" "$(date +%F) 23:59:59" "")
placed=$(printf '%s\n' "$listing" | grep -c "#<>#手机充值#<>#$number#<>#.*#<>#50#<>#")
[ "$placed" = 1 ] || fail "$placed orders of 50元 in the records: $listing"

# --- a records row's context menu
click 635 77 # "账户记录"
click 840 162 # "搜索"
sleep 3
xdotool mousemove 300 230 click 3
sleep 1
shot 7-records-row-menu 1280x800+0+0
xdotool key Escape

echo "orders end to end: passed"
