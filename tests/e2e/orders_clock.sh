#!/usr/bin/env bash
# An order whose answer is lost, with the client's clock hours ahead of the service's (libfaketime
# moves the client's clock alone): the client judges the records by the service's clock, as its
# answers tell it, so the lookup finds the order the service took and reports it placed.
# Usage: orders_clock.sh SERVICE CLIENT SCREENSHOT_DIR
# Exits 77 (skipped) when Xvfb, xdotool, ImageMagick's import, the accessibility bus or
# libfaketime is missing.
set -uo pipefail
export LC_ALL=C.UTF-8

source "$(dirname "$0")/lib.sh"
faketime_library=$(ls /usr/lib/*/faketime/libfaketimeMT.so.1 2>/dev/null | head -n 1)
if [ -z "$faketime_library" ]; then
  echo "skip: libfaketime is not installed"
  exit 77
fi
e2e_start "$0" "$@"

demo=zhuanye01
demo_password=demo1234
demo_payment=pay123456
number=13800138000
ahead_hours=5

desktop_start_accessibility
desktop_start_service "$service" --log-requests --drop-answer chongzhijiekou.php
client_env=(LD_PRELOAD="$faketime_library" FAKETIME="+${ahead_hours}h")
e2e_open_client
log_in "$demo" "$demo_password"

quote=$(signed_call chaxunjinhuojia.php "$demo" "$demo_password" 话费 "$number" 100)
[ "$(field "$quote" 1)" = 成功 ] || fail "the service has no price for 100元: $quote"
click 160 77 # "综合缴费"
type_into 512 228 "$number"
wait_for 30 "the price" grep -q 'chaxunjinhuojia.php answered' "$work/service.log"
sleep 1
click 371 533 # pay
pay_in_dialog 1-payment-dialog "$demo_payment"
wait_for 30 "the lost order reported placed" window_named '成功'
shows "订单提交成功，等待充值" || fail "the confirmation does not say the order was placed"
shot_window 2-lost-answer-found '成功'
xdotool key Return
wait_for 15 "the payment dialog to close" no_window_named '支付密码'

[ "$(grep -c 'chongzhijiekou.php arrived' "$work/service.log")" = 1 ] ||
  fail "the order was sent $(grep -c 'chongzhijiekou.php arrived' "$work/service.log") times"
grep -q 'chongzhijiekou.php dropped' "$work/service.log" || fail "the service answered the order"
# The client's clock really was ahead: its book keeps the order at its own time.
book="$work/data/velmora/orders/$demo.json"
/usr/bin/python3 - "$book" "$ahead_hours" <<'PY' || fail "the client's clock was not ahead: $(cat "$book")"
import datetime, json, sys
order = json.load(open(sys.argv[1]))["orders"][0]
kept = datetime.datetime.strptime(order["submittedAt"], "%Y-%m-%d %H:%M:%S")
ahead = (kept - datetime.datetime.now()).total_seconds() / 3600
sys.exit(0 if abs(ahead - float(sys.argv[2])) < 0.5 and order["number"] else 1)
PY
listing=$(signed_call chaxun.php "$demo" "$demo_password" 缴费充值记录 今天 \
  "$(date +%F) 00:00:00" "$(date +%F) 23:59:59" "")
placed=$(printf '%s\n' "$listing" | grep -c "#<>#手机充值#<>#$number#<>#")
[ "$placed" = 1 ] || fail "$placed orders in the records: $listing"

echo "orders with the client's clock ahead: passed"
