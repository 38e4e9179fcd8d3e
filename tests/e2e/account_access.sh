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

for tool in Xvfb xdotool /usr/bin/import dbus-run-session /usr/libexec/at-spi-bus-launcher; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skip: $tool is not installed"
    exit 77
  fi
done
if ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
  echo "skip: pyatspi is not installed"
  exit 77
fi
here=$(cd "$(dirname "$0")" && pwd)

# The whole run happens on a desktop bus of its own, with the accessibility bus on it, so that
# the client's texts can be read back.
if [ -z "${VELMORA_E2E_ON_BUS:-}" ]; then
  exec dbus-run-session -- env VELMORA_E2E_ON_BUS=1 bash "$0" "$@"
fi

absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
service=$(absolute "$1")
client=$(absolute "$2")
screens=$3

work=$(mktemp -d)
pids=()
finish() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  # Give each a moment to go, then make sure it has.
  for _ in $(seq 1 30); do
    local alive=0
    for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && alive=1; done
    [ "$alive" = 0 ] && break
    sleep 0.1
  done
  for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 1' INT TERM HUP

mkdir -p "$screens"
rm -f "$screens"/*.png

shot() { # name
  /usr/bin/import -window root -crop 902x642+0+0 "$screens/$1.png" 2>/dev/null
  echo "screenshot: $screens/$1.png"
}

fail() {
  echo "FAIL: $*" >&2
  shot failure >&2
  echo "--- service ---" >&2; cat "$work/service.log" >&2
  echo "--- client ---" >&2; cat "$work/client.log" >&2
  exit 1
}

# Polls a command until it succeeds, for at most the given seconds.
wait_for() { # seconds what command...
  local limit=$1 what=$2
  shift 2
  local end=$((SECONDS + limit))
  until "$@"; do
    [ "$SECONDS" -ge "$end" ] && fail "timed out waiting for $what"
    sleep 0.1
  done
}

window_named() { # title
  xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1
}
no_window_named() { # title
  ! window_named "$1"
}

# The colour of one screen pixel, as "r,g,b".
pixel() { # x y
  /usr/bin/import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
    sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' | head -n 1
}

click() { # x y (main-window pixels; the window sits at 0,0 without a frame)
  xdotool mousemove "$1" "$2" click 1
  sleep 0.2
}

type_into() { # x y text
  click "$1" "$2"
  xdotool type --delay 20 "$3"
}

/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=($!)

# --- the stand-in service on free ports, with its SMS outbox in a file
outbox="$work/outbox.txt"
"$service" --host 127.0.0.1 --port 0 --file-port 0 --outside-port 0 --db "$work/service.db" \
  --outbox "$outbox" --delay qiandao.php=3000 --log-requests >"$work/service.log" 2>&1 &
pids+=($!)
wait_for 10 "the service to start" grep -q 'outside services' "$work/service.log"
scripts_url=$(awk '/^ *scripts /{print $2}' "$work/service.log")
files_url=$(awk '/^ *avatar files /{print $3}' "$work/service.log")
outside_url=$(awk '/^ *outside services /{print $3}' "$work/service.log")
script_port=${scripts_url##*:}
script_port=${script_port%/}

# --- a virtual display of its own
exec 4>"$work/display"
Xvfb -displayfd 4 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 4>&-
wait_for 10 "the virtual display" test -s "$work/display"
export DISPLAY=":$(head -n 1 "$work/display")"

# --- the client
start_client() {
  (cd "$(dirname "$client")" &&
    exec env VELMORA_PRIMARY_URL="$scripts_url" VELMORA_FILE_URL="$files_url" \
      VELMORA_OUTSIDE_URL="$outside_url" VELMORA_WEB_URL="$outside_url" \
      QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$client") \
    >>"$work/client.log" 2>&1 &
  client_pid=$!
  pids+=($client_pid)
}
start_client

main_window_shown() {
  local id
  for id in $(xdotool search --onlyvisible --name '^Velmora$' 2>/dev/null); do
    xdotool getwindowgeometry "$id" 2>/dev/null | grep -q 'Geometry: 902x642' && return 0
  done
  return 1
}
wait_for 20 "the main window" main_window_shown
# The login pane is there while the user-name box's frame is: grey, or pink with the focus.
login_pane_shown() {
  case "$(pixel 224 305)" in
    192,192,192 | 255,168,255) return 0 ;;
  esac
  return 1
}
wait_for 10 "the login pane" login_pane_shown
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
wait_for 5 "the code-sent message to close" no_window_named '提示：'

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
  wait_for 5 "the registration question" window_named '注册提示'
  xdotool key "$@"
  local end=$((SECONDS + 5))
  while [ "$SECONDS" -lt "$end" ]; do
    window_named '成功' && return 0
    sleep 0.1
  done
  return 1
}
if ! confirm_registration Return; then
  wait_for 5 "the registration question to close" no_window_named '注册提示'
  confirm_registration Tab Return || fail "registration did not succeed"
fi
shot 4-registered
xdotool key Return
wait_for 5 "the registration message to close" no_window_named '成功'
wait_for 5 "the login pane after registration" login_pane_shown
shot 5-login-with-new-name

# --- a wrong password gets the login-failure box
type_into 380 365 "wrong$password"
xdotool key Return
wait_for 10 "the login-failure box" window_named '登录失败'
shot 6-wrong-password
xdotool key Return
wait_for 5 "the login-failure box to close" no_window_named '登录失败'

# --- the right one opens the personal centre (the login pane goes)
type_into 380 365 "$password"
xdotool key Return
login_pane_gone() { ! login_pane_shown && no_window_named '登录失败'; }
wait_for 10 "the personal centre" login_pane_gone
sleep 0.3
shot 7-personal-centre

# --- the service agrees: the account exists with that password (a signed login request)
signed_call() { # script field... -> answer text (UTF-8); the fields are plain ASCII
  local script=$1 field
  shift
  local message="zb_" plain="zb_"
  for field in "$@"; do
    message+="#<>#$field"
    plain+="$field"
  done
  local body="$message#<>#$(printf '%s' "$plain" | md5sum | cut -c1-32)"
  exec 3<>"/dev/tcp/127.0.0.1/$script_port" || return 1
  printf 'POST /%s HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: %d\r\nConnection: close\r\n\r\n%s' \
    "$script" "${#body}" "$body" >&3
  sed '1,/^\r$/d' <&3 | iconv -f GBK -t UTF-8
  exec 3<&-
}
signed_login() { # user password -> answer text (UTF-8)
  signed_call denglu.php "$1" "$2" 2.35 PC
}
answer=$(signed_login "$user" "$password")
case "$answer" in
  *登录成功*"#<>#$user#<>#个人普通版#<>#"*) ;;
  *) fail "the service does not log the new account in: $answer" ;;
esac
answer=$(signed_login "$user" "wrong$password")
[ "$answer" = "登录失败" ] || fail "a wrong password was not refused: $answer"


# --- a demo user who may sign in by hand: the centre shows what the service holds
# Field n of an answer as the funds overview writes an amount (two decimals, thousands commas).
amount() { # answer n
  /usr/bin/python3 -c 'import sys; f = sys.argv[1].split("#<>#"); print(f"{float(f[int(sys.argv[2]) - 1]):,.2f}")' "$1" "$2"
}
field() { # answer n
  /usr/bin/python3 -c 'import sys; f = sys.argv[1].split("#<>#"); print(f[int(sys.argv[2]) - 1])' "$1" "$2"
}
# A text the client shows, as a screen reader reads it.
shows() { # text
  /usr/bin/python3 "$here/../ui/atspi_dump.py" Velmora 5 2>/dev/null | grep -qF "| $1 |"
}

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
wait_for 5 "the available credit $(amount "$before" 7)" shows "$(amount "$before" 7)"
shot 8-demo-centre

click 98 393 # "签 到", answered three seconds late
sleep 1
click 98 446 # "刷 新" while the sign-in's answer is awaited: held, so it starts nothing
wait_for 10 "the sign-in receipt" window_named '消息提示'
shot 9-signed-in
xdotool key Return
wait_for 5 "the sign-in receipt to close" no_window_named '消息提示'
# What reached the service while the sign-in was under way.
during=$(sed -n '/qiandao.php arrived/,/qiandao.php answered/p' "$work/service.log")
grep -q 'qiandao.php answered' <<<"$during" || fail "the service never answered the sign-in"
if grep -q 'shuaxin.php' <<<"$during"; then
  fail "a refresh reached the service during the sign-in: $during"
fi
after=$(signed_call shuaxin.php "$demo" "$demo_password")
[ "$(field "$after" 11)" = 1 ] || fail "the service has no sign-in for today: $after"
[ "$(amount "$after" 7)" != "$(amount "$before" 7)" ] || fail "the sign-in paid nothing: $after"
wait_for 5 "the sign-in's credit $(amount "$after" 7)" shows "$(amount "$after" 7)"
click 98 446 # "刷 新"
wait_for 15 "the new available credit $(amount "$after" 7)" shows "$(amount "$after" 7)"
# A read over the bus can meet the labels mid-update: wait for this one too, as for the others.
wait_for 10 "the account funds $(amount "$after" 4)" shows "$(amount "$after" 4)"
shot 10-refreshed

echo "account access and user centre end to end: passed"
