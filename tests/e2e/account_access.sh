#!/usr/bin/env bash
# Account access end to end: a new user registers with the code from the service's SMS outbox,
# a wrong password gets the login-failure box, the right one opens the personal centre. Then a
# demo user logs in, signs in for the day and refreshes, and the balances the personal centre
# shows (read as a screen reader reads them) are the service's. The service answers the sign-in
# three seconds late, and a click on "刷 新" during that wait must start nothing: the service sees
# no refresh between the sign-in's arrival and its answer, and the centre shows the sign-in's
# credit, which is the service's.
# Usage: account_access.sh SERVICE CLIENT SCREENSHOT_DIR
# Exits 77 (skipped) when Xvfb, xdotool, ImageMagick's import or the accessibility bus is missing.
set -uo pipefail
export LC_ALL=C.UTF-8

source "$(dirname "$0")/lib.sh"
e2e_start "$0" "$@"

desktop_start_accessibility
desktop_start_service "$service" --delay qiandao.php=3000 --log-requests
e2e_open_client
shot 1-login

# --- registration: the code from the outbox
user="e2e$((RANDOM % 9000 + 1000))"
password="pass$((RANDOM % 9000 + 1000))"
payment="pay$((RANDOM % 900000 + 100000))"
mobile="139$(printf '%08d' $((RANDOM * 32768 + RANDOM)) | cut -c1-8)"

click 325 467 # "立即注册"
type_into 300 455 "$mobile"
click 470 455 # "获取验证码"
code_sent() { grep -q "^$mobile	" "$outbox" 2>/dev/null; }
wait_for 10 "the SMS code in the outbox" code_sent
code=$(grep "^$mobile	" "$outbox" | tail -n 1 | sed -n 's/.*验证码为 \([0-9]\{6\}\).*/\1/p')
[ ${#code} = 6 ] || fail "no six-digit code in the outbox line: $(grep "^$mobile" "$outbox")"
wait_for 10 "the code-sent message" window_named '提示：'
shot 2-code-sent
xdotool key Return
wait_for 15 "the code-sent message to close" no_window_named '提示：'

type_into 300 203 "$user"
type_into 300 263 "$password"
type_into 300 327 "$payment"
type_into 300 391 "王小明"
type_into 270 517 "$code"
shot 3-registration-filled

# The confirmation puts its focus on "确认"; should a message box put it on its other button,
# Tab reaches "确认" from there.
confirm_registration() { # keys...
  click 440 516 # "注册"
  wait_for 15 "the registration question" window_named '注册提示'
  xdotool key "$@"
  local end=$((SECONDS + 5))
  while [ "$SECONDS" -lt "$end" ]; do
    window_named '成功' && return 0
    sleep 0.1
  done
  return 1
}
if ! confirm_registration Return; then
  wait_for 15 "the registration question to close" no_window_named '注册提示'
  confirm_registration Tab Return || fail "registration did not succeed"
fi
shot 4-registered
xdotool key Return
wait_for 15 "the registration message to close" no_window_named '成功'
wait_for 15 "the login pane after registration" login_pane_shown
shot 5-login-with-new-name

# --- a wrong password gets the login-failure box
type_into 380 365 "wrong$password"
xdotool key Return
wait_for 10 "the login-failure box" window_named '登录失败'
shot 6-wrong-password
xdotool key Return
wait_for 15 "the login-failure box to close" no_window_named '登录失败'

# --- the right one opens the personal centre (the login pane goes)
type_into 380 365 "$password"
xdotool key Return
wait_for 10 "the personal centre" login_pane_gone
sleep 0.3
shot 7-personal-centre

# --- the service agrees: the account exists with that password (a signed login request)
signed_login() { # user password -> answer text (UTF-8)
  signed_call denglu.php "$1" "$2" "$client_version" PC
}
answer=$(signed_login "$user" "$password")
case "$answer" in
  *登录成功*"#<>#$user#<>#个人普通版#<>#"*) ;;
  *) fail "the service does not log the new account in: $answer" ;;
esac
answer=$(signed_login "$user" "wrong$password")
[ "$answer" = "登录失败" ] || fail "a wrong password was not refused: $answer"


# --- a demo user who may sign in by hand: the centre shows what the service holds
kill "$client_pid"
wait_for 10 "the first client to end" no_window_named 'Velmora'
start_client
wait_for 20 "the main window again" main_window_shown
wait_for 10 "the login pane again" login_pane_shown
demo=zhuanye01
demo_password=demo1234
type_into 380 305 "$demo"
type_into 380 365 "$demo_password"
xdotool key Return
wait_for 10 "the demo user's personal centre" login_pane_gone
before=$(signed_call shuaxin.php "$demo" "$demo_password")
case "$before" in *刷新成功*) ;; *) fail "the service does not refresh the demo user: $before" ;; esac
wait_for 15 "the account funds $(amount "$before" 4)" shows "$(amount "$before" 4)"
wait_for 15 "the available credit $(amount "$before" 7)" shows "$(amount "$before" 7)"
shot 8-demo-centre

click 98 393 # "签 到", answered three seconds late
sleep 1
click 98 446 # "刷 新" while the sign-in's answer is awaited: held, so it starts nothing
wait_for 10 "the sign-in receipt" window_named '消息提示'
shot 9-signed-in
xdotool key Return
wait_for 15 "the sign-in receipt to close" no_window_named '消息提示'
# What reached the service while the sign-in was under way.
during=$(sed -n '/qiandao.php arrived/,/qiandao.php answered/p' "$work/service.log")
grep -q 'qiandao.php answered' <<<"$during" || fail "the service never answered the sign-in"
if grep -q 'shuaxin.php' <<<"$during"; then
  fail "a refresh reached the service during the sign-in: $during"
fi
after=$(signed_call shuaxin.php "$demo" "$demo_password")
[ "$(field "$after" 11)" = 1 ] || fail "the service has no sign-in for today: $after"
[ "$(amount "$after" 7)" != "$(amount "$before" 7)" ] || fail "the sign-in paid nothing: $after"
wait_for 15 "the sign-in's credit $(amount "$after" 7)" shows "$(amount "$after" 7)"
click 98 446 # "刷 新"
wait_for 15 "the new available credit $(amount "$after" 7)" shows "$(amount "$after" 7)"
# A read over the bus can meet the labels mid-update: wait for this one too, as for the others.
wait_for 10 "the account funds $(amount "$after" 4)" shows "$(amount "$after" 4)"
shot 10-refreshed

echo "account access and user centre end to end: passed"
