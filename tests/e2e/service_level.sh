#!/usr/bin/env bash
# Opening a service level end to end: the lowest-level demo user, given funds through a confirmed
# top-up, opens "个人专业版" with a verified cash voucher (690 instead of 990), is sent back to
# the login pane, and after logging in again the centre shows the new level.
# Usage: service_level.sh SERVICE CLIENT SCREENSHOT_DIR
# Exits 77 (skipped) when Xvfb, xdotool, ImageMagick's import or the accessibility bus is missing.
set -uo pipefail
export LC_ALL=C.UTF-8

source "$(dirname "$0")/lib.sh"
e2e_start "$0" "$@"

demo=putong01
demo_password=demo1234
voucher=VMFREE0001 # a free demo voucher (service/README.md)

desktop_start_accessibility
desktop_start_service "$service"
# Funds for the opening: a 700-yuan top-up, paid on the stand-in's payment page.
link=$(signed_call jiakuan.php "$demo" "$demo_password" zhifubao 700 1)
/usr/bin/python3 -c '
import sys, urllib.request
urllib.request.urlopen(urllib.request.Request(sys.argv[1], data=b"", method="POST")).read()' \
  "$link" || fail "the top-up for the demo user could not be paid: $link"

e2e_open_client
log_in "$demo" "$demo_password"
wait_for 10 "the lowest level" shows "您的账户级别为：个人普通版"

# --- the feature list at the lowest level, then the opening pane (the personal centre's
# sub-panes at 189,133 on the screen)
click 160 574 # "我的特权"
sleep 0.3
shot 0-features-basic 886x477+8+133
click 100 574 # "账户升级"
click 221 424 # "现金抵用卷"
type_into 399 424 "$voucher"
click 554 424 # "使用"
wait_for 10 "the voucher's confirmation" window_named '恭喜'
xdotool key Return # "确认" has the focus
wait_for 15 "the confirmation to close" no_window_named '恭喜'
wait_for 15 "the reduced price" shows "690元   开通"
click 282 469 # "我同意并已阅读了解:"
shot 1-opening-with-voucher 886x477+8+133
click 410 526 # "690元   开通"
wait_for 10 "the question" window_named '提示：'
sleep 0.3
shot 2-question 1280x800+0+0
# Without a window manager nothing gives the box the keyboard: give it, then "确认" (the focus).
xdotool search --onlyvisible --name '^提示：$' windowfocus --sync 2>/dev/null
xdotool key Return
wait_for 10 "the opening's confirmation" window_named '恭喜'
xdotool key Return
wait_for 10 "the login pane after the opening" login_pane_shown

# --- the next login loads the new level
answer=$(signed_call denglu.php "$demo" "$demo_password" "$client_version" PC)
case "$answer" in
  *"#<>#个人专业版#<>#"*) ;;
  *) fail "the service did not open the level: $answer" ;;
esac
log_in "$demo" "$demo_password"
wait_for 10 "the new level" shows "您的账户级别为：个人专业版"
shot 3-new-level
click 100 574 # "账户升级": now the upgrade pane
sleep 0.3
shot 4-upgrade-professional 886x477+8+133
click 160 574 # "我的特权"
sleep 0.3
shot 5-features-professional 886x477+8+133

echo "service opening end to end: passed"
