# Shared by the end-to-end runs (sourced, not run): the desktop of scripts/lib/desktop.sh (the
# stand-in service on free ports, a virtual display of its own, the ways a run looks at and works
# the client's windows), the client pointed at both, and what only the runs need: signed calls to
# the service and texts read back as a screen reader reads them.
# A run sources this and calls `e2e_start "$0" "$@"` first.

e2e_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
client_env=()
source "$e2e_here/../../scripts/lib/desktop.sh"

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

absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }

# The version the client sends at login, from the one place it is written.
client_version=$(sed -n 's/^project(Velmora VERSION \([0-9.]*\).*/\1/p' "$e2e_here/../../CMakeLists.txt")

# The tools checked, then the script again on a desktop bus of its own, so that the accessibility
# bus can be read; the scratch folder.
e2e_on_own_bus() { # "$0" "$@"
  e2e_require_tools
  local script=$1
  shift
  if [ -z "${VELMORA_E2E_ON_BUS:-}" ]; then
    exec dbus-run-session -- env VELMORA_E2E_ON_BUS=1 bash "$script" "$@"
  fi
  desktop_begin
}

# The start of a run: on its own bus, with the arguments SERVICE CLIENT SCREENSHOT_DIR read into
# `service`, `client` and `screens` (emptied of old screenshots).
e2e_start() { # "$0" "$@"
  e2e_on_own_bus "$@"
  shift
  service=$(absolute "$1")
  client=$(absolute "$2")
  screens=$3
  mkdir -p "$screens"
  rm -f "$screens"/*.png
}

# A failed run leaves a screenshot of the whole screen and both logs, and what the run's own
# `e2e_more_logs` prints, when it has one.
fail() {
  echo "FAIL: $*" >&2
  shot failure 1280x800+0+0 >&2
  echo "--- service ---" >&2; cat "$work/service.log" >&2
  echo "--- client ---" >&2; cat "$work/client.log" >&2
  if declare -F e2e_more_logs >/dev/null; then e2e_more_logs >&2; fi
  exit 1
}

# The client against the service, started from its own folder (it reads files beside itself),
# keeping its order lists in the run's own data folder; `client_env` (an array of NAME=VALUE)
# adds to its environment.
start_client() {
  (cd "$(dirname "$client")" &&
    exec env "${client_env[@]}" XDG_DATA_HOME="$work/data" \
      VELMORA_PRIMARY_URL="$scripts_url" VELMORA_FILE_URL="$files_url" \
      VELMORA_OUTSIDE_URL="$outside_url" VELMORA_WEB_URL="$outside_url" \
      QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$client") \
    >>"$work/client.log" 2>&1 &
  client_pid=$!
  pids+=($client_pid)
}

# A display of the run's own with the client on it, up to its login pane.
e2e_open_client() { # [seconds for the main window, 20 by default]
  desktop_start_display
  start_client
  wait_for "${1:-20}" "the main window" main_window_shown
  wait_for 10 "the login pane" login_pane_shown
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
# A text the client shows, as a screen reader reads it. The whole tree is read first: a `grep -q`
# that stops reading would fail the pipe (pipefail) whenever the match comes before its end.
shows() { # text
  local tree
  tree=$(/usr/bin/python3 "$e2e_here/../ui/atspi_dump.py" Velmora 5 2>/dev/null)
  grep -qF "| $1 |" <<<"$tree"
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
