#!/usr/bin/env bash
# A top-up end to end: a demo user asks for a 50-yuan Alipay top-up, the QR layer shows the code
# of the service's payment link (read back from the screen with zbarimg), the payment is
# confirmed on the stand-in's payment page as a phone would, and a refresh shows the new funds.
# Usage: funds.sh SERVICE CLIENT SCREENSHOT_DIR
# Exits 77 (skipped) when Xvfb, xdotool, ImageMagick's import, zbarimg or the accessibility bus is
# missing.
set -uo pipefail
export LC_ALL=C.UTF-8

source "$(dirname "$0")/lib.sh"
if ! command -v zbarimg >/dev/null 2>&1; then
  echo "skip: zbarimg is not installed"
  exit 77
fi
e2e_start "$0" "$@"

demo=zhuanye01
demo_password=demo1234

desktop_start_accessibility
desktop_start_service "$service"
e2e_open_client
log_in "$demo" "$demo_password"
before=$(signed_call shuaxin.php "$demo" "$demo_password")

# --- the top-up form (the pane at 8,133; its channel box at 200,181 on the screen)
click 540 77 # "资金管理"
type_into 363 212 50
click 234 367 # "支付宝"
click 224 505 # the notice
click 277 550 # pay
wait_for 10 "the QR layer" shows "手机支付宝扫码支付"
sleep 0.5
shot 1-qr-layer

# --- the code on the screen is the payment link
/usr/bin/import -window root -crop 218x218+429+189 +repage "$work/code.png"
link=$(zbarimg --quiet --raw "$work/code.png" 2>/dev/null | head -n 1)
case "$link" in
  http://*/pay/*) ;;
  *) fail "the QR code does not read as a payment link: '$link'" ;;
esac

# --- the phone's part: the payment page confirms the payment
/usr/bin/python3 -c '
import sys, urllib.request
page = urllib.request.urlopen(sys.argv[1]).read().decode("utf-8")
assert "确认支付" in page, page
done = urllib.request.urlopen(urllib.request.Request(sys.argv[1], data=b"", method="POST")).read()
assert "支付成功" in done.decode("utf-8"), done' "$link" || fail "the payment page did not confirm $link"

# --- the client learns it by a refresh
click 539 544 # "关闭二维码窗口"
click 65 77 # "用户中心"
click 98 446 # "刷 新"
expected=$(/usr/bin/python3 -c 'import sys; print(f"{float(sys.argv[1]) + 50:,.2f}")' "$(field "$before" 4)")
wait_for 10 "the funds $expected" shows "$expected"
shot 2-refreshed

echo "top-up end to end: passed"
