# Shared by the end-to-end runs (sourced, not run): the stand-in service on free ports, a virtual
# display of its own, the client pointed at both, and the ways a run looks at and works the
# client's windows as a person would.
# A run sources this and calls `e2e_start "$0" "$@"` first.

e2e_require_tools() { # exits 77 (skipped) when a tool the runs need is missing
  local tool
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
}

e2e_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }

# The start of a run: the tools checked, a desktop bus of its own (the script runs again on it,
# so that the accessibility bus can be read), the scratch folder, and the arguments SERVICE CLIENT
# SCREENSHOT_DIR read into `service`, `client` and `screens` (emptied of old screenshots).
e2e_start() { # "$0" "$@"
  e2e_require_tools
  local script=$1
  shift
  if [ -z "${VELMORA_E2E_ON_BUS:-}" ]; then
    exec dbus-run-session -- env VELMORA_E2E_ON_BUS=1 bash "$script" "$@"
  fi
  e2e_begin
  service=$(absolute "$1")
  client=$(absolute "$2")
  screens=$3
  mkdir -p "$screens"
  rm -f "$screens"/*.png
}

# The run's scratch folder and the processes to stop at its end.
e2e_begin() {
  work=$(mktemp -d)
  pids=()
  trap finish EXIT
  trap 'exit 1' INT TERM HUP
}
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

shot() { # name [geometry, the main window by default]
  /usr/bin/import -window root -crop "${2:-902x642+0+0}" +repage "$screens/$1.png" 2>/dev/null
  echo "screenshot: $screens/$1.png"
}

fail() {
  echo "FAIL: $*" >&2
  shot failure 1280x800+0+0 >&2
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

# Polls a command until it succeeds, for at most the given seconds; false when it never did.
eventually() { # seconds command...
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -ge "$end" ] && return 1
    sleep 0.1
  done
}

# Replaces a box's text by typing (Chinese text included, which a loaded machine may drop).
retype_into() { # x y text
  click "$1" "$2"
  xdotool key ctrl+a BackSpace
  xdotool type --delay 60 "$3"
}

window_named() { # title
  xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1
}
no_window_named() { # title
  ! window_named "$1"
}
# "x y WxH" of the visible window with that title.
window_place() { # title
  xdotool search --onlyvisible --name "^$1\$" getwindowgeometry | awk '
    /Position:/ { split($2, p, ","); x = p[1]; y = p[2] }
    /Geometry:/ { print x, y, $2; exit }'
}

# The colour of one screen pixel, as "r,g,b".
pixel() { # x y
  /usr/bin/import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
    sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' | head -n 1
}

click() { # x y (screen pixels; the main window sits at 0,0 without a frame)
  xdotool mousemove "$1" "$2" click 1
  sleep 0.2
}

type_into() { # x y text
  click "$1" "$2"
  xdotool type --delay 20 "$3"
}

# The accessibility bus, so that the client's texts can be read back as a screen reader reads
# them. The run must already be on a desktop bus of its own (dbus-run-session).
e2e_start_accessibility() {
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  pids+=($!)
}

# The stand-in service on free ports, with its SMS outbox in "$work/outbox.txt"; more options may
# follow. Sets scripts_url, files_url, outside_url and script_port.
e2e_start_service() { # service [options...]
  local service=$1
  shift
  outbox="$work/outbox.txt"
  "$service" --host 127.0.0.1 --port 0 --file-port 0 --outside-port 0 --db "$work/service.db" \
    --outbox "$outbox" "$@" >"$work/service.log" 2>&1 &
  pids+=($!)
  wait_for 10 "the service to start" grep -q 'outside services' "$work/service.log"
  scripts_url=$(awk '/^ *scripts /{print $2}' "$work/service.log")
  files_url=$(awk '/^ *avatar files /{print $3}' "$work/service.log")
  outside_url=$(awk '/^ *outside services /{print $3}' "$work/service.log")
  script_port=${scripts_url##*:}
  script_port=${script_port%/}
}

e2e_start_display() {
  exec 4>"$work/display"
  Xvfb -displayfd 4 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  exec 4>&-
  wait_for 10 "the virtual display" test -s "$work/display"
  export DISPLAY=":$(head -n 1 "$work/display")"
}

# The client against the service, started from its own folder (it reads files beside itself),
# keeping its order lists in the run's own data folder.
start_client() {
  (cd "$(dirname "$client")" &&
    exec env XDG_DATA_HOME="$work/data" \
      VELMORA_PRIMARY_URL="$scripts_url" VELMORA_FILE_URL="$files_url" \
      VELMORA_OUTSIDE_URL="$outside_url" VELMORA_WEB_URL="$outside_url" \
      QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$client") \
    >>"$work/client.log" 2>&1 &
  client_pid=$!
  pids+=($client_pid)
}

main_window_shown() {
  local id
  for id in $(xdotool search --onlyvisible --name '^Velmora$' 2>/dev/null); do
    xdotool getwindowgeometry "$id" 2>/dev/null | grep -q 'Geometry: 902x642' && return 0
  done
  return 1
}
# The login pane is there while the user-name box's frame is: grey, or pink with the focus.
login_pane_shown() {
  case "$(pixel 224 305)" in
    192,192,192 | 255,168,255) return 0 ;;
  esac
  return 1
}
login_pane_gone() { ! login_pane_shown && no_window_named '登录失败'; }

log_in() { # user password
  type_into 380 305 "$1"
  type_into 380 365 "$2"
  xdotool key Return
  wait_for 10 "$1's personal centre" login_pane_gone
}

# One signed request to the service, as the client makes it (signed over the UTF-8 text, sent as
# GBK); prints the answer (UTF-8).
signed_call() { # script field...
  local script=$1 field
  shift
  local message="zb_" plain="zb_"
  for field in "$@"; do
    message+="#<>#$field"
    plain+="$field"
  done
  local body
  body=$(printf '%s#<>#%s' "$message" "$(printf '%s' "$plain" | md5sum | cut -c1-32)" | iconv -f UTF-8 -t GBK)
  local length
  length=$(printf '%s' "$body" | LC_ALL=C wc -c)
  exec 3<>"/dev/tcp/127.0.0.1/$script_port" || return 1
  printf 'POST /%s HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: %d\r\nConnection: close\r\n\r\n%s' \
    "$script" "$length" "$body" >&3
  sed '1,/^\r$/d' <&3 | iconv -f GBK -t UTF-8
  exec 3<&-
}

# Field n of an answer as the funds overview writes an amount (two decimals, thousands commas).
amount() { # answer n
  /usr/bin/python3 -c 'import sys; f = sys.argv[1].split("#<>#"); print(f"{float(f[int(sys.argv[2]) - 1]):,.2f}")' "$1" "$2"
}
field() { # answer n
  /usr/bin/python3 -c 'import sys; f = sys.argv[1].split("#<>#"); print(f[int(sys.argv[2]) - 1])' "$1" "$2"
}
# A text the client shows, as a screen reader reads it.
shows() { # text
  /usr/bin/python3 "$e2e_here/../ui/atspi_dump.py" Velmora 5 2>/dev/null | grep -qF "| $1 |"
}

# Pays in the open "支付密码" window with the given payment password; the screenshot of the
# window is named $1. The caller waits for what the payment leads to.
pay_in_dialog() { # screenshot payment-password
  wait_for 10 "the payment dialog" window_named '支付密码'
  sleep 0.3
  local x y size
  read -r x y size < <(window_place '支付密码')
  shot "$1" "$size+$x+$y"
  type_into $((x + 190)) $((y + 100)) "$2"
  click $((x + 346)) $((y + 101)) # "支付"
}
