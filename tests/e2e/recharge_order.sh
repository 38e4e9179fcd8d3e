#!/usr/bin/env bash
# Recharge orders end to end: a demo user opens "综合缴费", types a mobile number, sees the price
# the service asks, pays it with the payment password in the "支付密码" window, and the service
# moves the price from the available to the frozen credit; the centre then shows the service's
# new balance, and a few seconds later the service completes the order. Then one Q-coin order,
# one fuel-card order and one broadband order go the same way, and the catalogue is looked at.
# Usage: recharge_order.sh SERVICE CLIENT SCREENSHOT_DIR
# Exits 77 (skipped) when Xvfb, xdotool, ImageMagick's import or the accessibility bus is missing.
set -uo pipefail
export LC_ALL=C.UTF-8

source "$(dirname "$0")/lib.sh"
e2e_start "$0" "$@"

demo=zhuanye01
demo_password=demo1234
demo_payment=pay123456
number=13800138000

desktop_start_accessibility
desktop_start_service "$service"
e2e_open_client
log_in "$demo" "$demo_password"

before=$(signed_call shuaxin.php "$demo" "$demo_password")
case "$before" in *刷新成功*) ;; *) fail "the service does not refresh the demo user: $before" ;; esac
quote=$(signed_call chaxunjinhuojia.php "$demo" "$demo_password" 话费 "$number" 100)
[ "$(field "$quote" 1)" = 成功 ] || fail "the service has no price for 100元 to $number: $quote"
price=$(field "$quote" 2)
# What the outside mobile-number service says of the number, as the page should show it.
region=$(/usr/bin/python3 -c '
import sys, urllib.request
parts = urllib.request.urlopen(sys.argv[1]).read().decode("gbk").split("|")
print(parts[1] + " " + parts[2] + "运营商")' "${outside_url}mobinfo.do?mobilenum=$number")

# --- the phone page: the number, then the price the service asks
click 160 77 # "综合缴费"
type_into 512 228 "$number"
wait_for 10 "the number check ($region)" shows "$region"
wait_for 10 "the price ${price}元" shows "${price}元"
shot 1-phone-priced 886x477+8+133

# --- the payment dialog
# Pays in the open payment dialog and waits for the confirmation; the screenshot is named $1.
confirm_payment() { # name
  pay_in_dialog "$1" "$demo_payment"
  wait_for 10 "the order confirmation" window_named '成功'
}
click 371 533 # the pay button
confirm_payment 2-payment-dialog
shot 3-order-submitted 1280x800+0+0
xdotool key Return
wait_for 15 "the payment dialog to close" no_window_named '支付密码'

# --- the service took the price from the available credit, and the centre shows it
after=$(signed_call shuaxin.php "$demo" "$demo_password")
expected=$(/usr/bin/python3 -c 'import sys; print(f"{float(sys.argv[1]) - float(sys.argv[2]):,.2f}")' \
  "$(field "$before" 7)" "$price")
[ "$(amount "$after" 7)" = "$expected" ] ||
  fail "available credit $(amount "$after" 7) after paying $price from $(amount "$before" 7)"
click 65 77 # "用户中心"
wait_for 10 "the new available credit $expected" shows "$expected"
shot 4-centre-after-order

# --- the service completes the order by itself: the frozen credit goes
completed() {
  local now
  now=$(signed_call shuaxin.php "$demo" "$demo_password")
  [ "$(amount "$now" 5)" = "$(amount "$before" 5)" ]
}
wait_for 30 "the service to complete the order" completed

# --- the other kinds: each order takes its price from the available credit
credit() { field "$(signed_call shuaxin.php "$demo" "$demo_password")" 7; }
expect_paid() { # before price
  local now
  now=$(credit)
  /usr/bin/python3 -c 'import sys; sys.exit(abs(float(sys.argv[1]) - float(sys.argv[2]) - float(sys.argv[3])) > 0.001)' \
    "$1" "$now" "$2" || fail "the credit went from $1 to $now, not down by $2"
}
quote() { # field... -> the price, or fail
  local answer
  answer=$(signed_call chaxunjinhuojia.php "$demo" "$demo_password" "$@")
  [ "$(field "$answer" 1)" = 成功 ] || fail "the service has no price for $*: $answer"
  field "$answer" 2
}
click 160 77 # "综合缴费"

# Ten Q coins for QQ 10001.
price=$(quote 腾讯系列 220612 10)
start=$(credit)
click 86 259 # "腾讯系列直充"
type_into 485 244 10001
type_into 485 314 10
click 700 343 # "查询价格"
wait_for 10 "the Q-coin price ${price}元" shows "${price}元"
shot 5-tencent-priced 886x477+8+133
click 447 504 # pay
confirm_payment 6-tencent-dialog
xdotool key Return
expect_paid "$start" "$price"

# A 100元 Sinopec card.
price=$(quote 加油卡 中国石化 100)
start=$(credit)
click 86 309 # "加油卡充值"
type_into 512 228 1000110000000000001
click 501 267 # "中国石化"
click 466 312 # the 100元 tile
type_into 412 372 13800138000
wait_for 10 "the fuel price ${price}元" shows "${price}元"
shot 7-fuel-priced 886x477+8+133
click 372 486 # pay
confirm_payment 8-fuel-dialog
xdotool key Return
expect_paid "$start" "$price"

# 50元 of China Telecom broadband.
price=$(quote 固话 电信 50 010-66668888)
start=$(credit)
click 86 359 # "固话/宽带充值"
type_into 512 228 010-66668888
click 421 298 # "宽带充值"
click 695 348 # the 50元 tile
wait_for 10 "the broadband price ${price}元" shows "${price}元"
shot 9-broadband-priced 886x477+8+133
click 372 518 # pay
confirm_payment 10-broadband-dialog
xdotool key Return
expect_paid "$start" "$price"

# The catalogue.
click 86 409 # "游戏充值"
sleep 0.3
shot 11-catalogue 886x477+8+133

echo "recharge orders end to end: passed"
