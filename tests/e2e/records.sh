#!/usr/bin/env bash
# Records end to end: a demo user's two phone orders (placed with the service's own scripts) are
# listed by the records pane under "缴费充值记录", the demo sign-ins under "签到收入记录", and one
# order is found again by its number; the statistics pane shows the sign-ins after a refresh.
# Usage: records.sh SERVICE CLIENT SCREENSHOT_DIR
# Exits 77 (skipped) when Xvfb, xdotool, ImageMagick's import or the accessibility bus is missing.
set -uo pipefail
export LC_ALL=C.UTF-8

source "$(dirname "$0")/lib.sh"
e2e_start "$0" "$@"

demo=zhuanye01
demo_password=demo1234

desktop_start_accessibility
desktop_start_service "$service"
e2e_open_client
log_in "$demo" "$demo_password"

# --- two orders, as the payment dialog sends them
order() { # mobile face-value
  local priced
  priced=$(signed_call chaxunjinhuojia.php "$demo" "$demo_password" 话费 "$1" "$2")
  [ "$(field "$priced" 1)" = 成功 ] || fail "no price for $1: $priced"
  local placed
  placed=$(signed_call chongzhijiekou.php "$demo" "$demo_password" pay123456 话费充值 "$1" "$2" \
    "$(field "$priced" 2)")
  [ "$(field "$placed" 1)" = 成功 ] || fail "the order for $1 was refused: $placed"
}
order 13800138000 100
order 13912345678 50

# --- the records pane (at 8,133): this month's recharge orders
click 635 77 # "账户记录"
click 430 163 # the time span list
xdotool key Down Down Down Return # "最近三十天"
sleep 0.3
click 840 162 # "搜索"
wait_for 10 "the first order listed" shows 13800138000
wait_for 10 "the second order listed" shows 13912345678
shot 1-recharge-orders

# --- the same span of sign-ins
click 151 163 # the kind list
xdotool key Down Return # "签到收入记录"
sleep 0.3
click 840 162
wait_for 10 "the sign-ins listed" shows 信用账户
shot 2-sign-ins

# --- one order by its number
listing=$(signed_call chaxun.php "$demo" "$demo_password" 缴费充值记录 今天 \
  "$(date +%F) 00:00:00" "$(date +%F) 23:59:59" "")
number=$(printf '%s' "$listing" | sed -n '2p' | cut -c1-16)
[ ${#number} -eq 16 ] || fail "the service listed no order number: $listing"
click 151 163
xdotool key Down Down Down Down Down Return # "指定订单号"
sleep 0.3
type_into 270 163 "$number"
click 840 162
wait_for 10 "the order $number found" shows "$number"
shot 3-one-order

# --- the statistics pane's sign-ins
click 445 77 # "资金统计"
click 516 180 # "刷新签到记录"
wait_for 10 "the sign-in table" shows 信用账户
shot 4-statistics

echo "records end to end: passed"
