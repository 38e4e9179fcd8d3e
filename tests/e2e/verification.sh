#!/usr/bin/env bash
# Verification checks end to end: a demo user looks up an ID number's basics on the free outside
# page, then pays 2 credit points for the authenticity check, and the page shows "一致" with the
# holder's photo while the service has taken exactly 2 points. The other three pages are looked at.
# Usage: verification.sh SERVICE CLIENT SCREENSHOT_DIR
# Exits 77 (skipped) when Xvfb, xdotool, ImageMagick's import or the accessibility bus is missing.
set -uo pipefail
export LC_ALL=C.UTF-8

source "$(dirname "$0")/lib.sh"
e2e_start "$0" "$@"

demo=zhuanye01
demo_password=demo1234
demo_payment=pay123456
# A holder the stand-in service knows (see service/README.md).
holder_name=李明华
holder_id=110105198506120034

desktop_start_accessibility
desktop_start_service "$service"
e2e_open_client
log_in "$demo" "$demo_password"
before=$(field "$(signed_call shuaxin.php "$demo" "$demo_password")" 7)

# --- the free lookup (page control at 171,141 on the screen)
click 255 77 # "便民查询"
# Typing Chinese through the X server can lose characters on a busy machine: type again then.
looked_up=0
for _ in 1 2 3; do
  retype_into 326 199 "$holder_name"
  retype_into 626 199 "$holder_id"
  click 347 236 # "免费查询基础信息"
  if eventually 8 shows "$holder_name"; then
    looked_up=1
    break
  fi
done
[ "$looked_up" = 1 ] || fail "the free lookup never showed $holder_name"
wait_for 10 "the free lookup's result" shows "待查询"
shot 1-id-card-basics 886x477+8+133
placeholder=$(pixel 251 477) # the middle of the photo box

# --- the paid check: "一致" and the photo
click 347 304 # "付费查询真伪与照片"
pay_in_dialog 2-id-card-dialog "$demo_payment"
wait_for 10 "the payment dialog to close" no_window_named '支付密码'
wait_for 10 "the verdict" shows "一致"
sleep 0.3
shot 3-id-card-checked 886x477+8+133
after=$(field "$(signed_call shuaxin.php "$demo" "$demo_password")" 7)
/usr/bin/python3 -c 'import sys; sys.exit(abs(float(sys.argv[1]) - float(sys.argv[2]) - 2) > 0.001)' \
  "$before" "$after" || fail "the check took $before - $after credit points, not 2"
# The photo box no longer shows the placeholder.
[ "$(pixel 251 477)" != "$placeholder" ] || fail "the photo box still shows the placeholder"

# --- the other pages
for n in 2 3 4; do
  click 86 $((159 + 50 * (n - 1)))
  sleep 0.3
  shot "$((n + 2))-page-$n" 886x477+8+133
done

echo "verification checks end to end: passed"
