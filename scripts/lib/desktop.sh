# shellcheck shell=bash
# The desktop every script that works the client shares (sourced, not run): a scratch folder
# whose processes all stop when the script ends, a virtual display of its own, the stand-in
# service on free ports, and the ways a script waits for, looks at and works the client's windows
# as a person would. Sourced by scripts/run, scripts/screens, scripts/shoot-centre, scripts/bench,
# bench/client-start.sh, tests/ui/check-accessibility, the end-to-end runs (tests/e2e/lib.sh)
# and the install test.
#
# A script calls desktop_begin first. Every process it starts in the background joins `pids`
# (`pids+=($!)`) and is stopped when the script exits, however it exits.

desktop_name=$(basename "$0")

# --- the scratch folder and the processes to stop

# Sets `work` (removed at the end) and `pids`.
desktop_begin() {
  work=$(mktemp -d)
  pids=()
  trap desktop_finish EXIT
  trap 'exit 1' INT TERM HUP
}

desktop_finish() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  # Give each a moment to go, then make sure it has.
  local alive
  for _ in $(seq 1 30); do
    alive=0
    for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && alive=1; done
    [ "$alive" = 0 ] && break
    sleep 0.1
  done
  for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}

# The end of a script that cannot go on. The end-to-end runs replace it with one that also
# leaves a screenshot and the logs.
fail() {
  echo "$desktop_name: $*" >&2
  exit 1
}

# --- waiting

# Polls a command until it succeeds, for at most the given seconds; false when it never did.
eventually() { # seconds command...
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -ge "$end" ] && return 1
    sleep 0.1
  done
}

# Polls a command until it succeeds, for at most the given seconds; fails the script otherwise.
wait_for() { # seconds what command...
  local limit=$1 what=$2
  shift 2
  eventually "$limit" "$@" || fail "timed out waiting for $what"
}

# --- the display, the service, the client pointed at them

# A virtual display of its own (Xvfb picks a free number and tells it); exports DISPLAY.
desktop_start_display() { # [WxH, 1280x800 by default]
  exec 4>"$work/display"
  Xvfb -displayfd 4 -screen 0 "${1:-1280x800}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  exec 4>&-
  wait_for 10 "the virtual display" test -s "$work/display"
  export DISPLAY=":$(head -n 1 "$work/display")"
}

# The stand-in service on loopback, on free ports unless `service_ports` names them ("SCRIPTS
# FILES OUTSIDE"), with its database in `service_db` ($work/service.db), its SMS outbox in
# `outbox` ($work/outbox.txt) and its console in `service_log` ($work/service.log); more
# options may follow. Sets service_pid, scripts_url, files_url, outside_url and script_port.
desktop_start_service() { # service [options...]
  local program=$1 ports
  shift
  read -r -a ports <<<"${service_ports:-0 0 0}"
  outbox=${outbox:-$work/outbox.txt}
  service_log=${service_log:-$work/service.log}
  "$program" --host 127.0.0.1 --port "${ports[0]}" --file-port "${ports[1]}" \
    --outside-port "${ports[2]}" --db "${service_db:-$work/service.db}" --outbox "$outbox" "$@" \
    >"$service_log" 2>&1 &
  service_pid=$!
  pids+=("$service_pid")
  wait_for 10 "the service to start" desktop_service_started
  scripts_url=$(awk '/^ *scripts /{print $2}' "$service_log")
  files_url=$(awk '/^ *avatar files /{print $3}' "$service_log")
  outside_url=$(awk '/^ *outside services /{print $3}' "$service_log")
  script_port=${scripts_url##*:}
  script_port=${script_port%/}
}
# Its addresses are printed once it listens; a service that ended instead will not start.
desktop_service_started() {
  grep -q 'outside services' "$service_log" && return 0
  kill -0 "$service_pid" 2>/dev/null ||
    fail "the stand-in service did not start: $(tail -n 5 "$service_log")"
  return 1
}

# Points a client started from here on at the service (what `make run` and its tour use).
desktop_point_client() {
  export VELMORA_PRIMARY_URL="$scripts_url" VELMORA_FILE_URL="$files_url" \
    VELMORA_OUTSIDE_URL="$outside_url" VELMORA_WEB_URL="$outside_url"
}

# The accessibility bus, so that the client's texts can be read back as a screen reader reads
# them. The script must already be on a desktop bus of its own (dbus-run-session).
desktop_start_accessibility() {
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  pids+=($!)
}

# --- looking at the screen (screenshots go into `screens`)

shot() { # name [geometry: WxH+X+Y of the screen, the main window by default]
  /usr/bin/import -window root -crop "${2:-902x642+0+0}" +repage "$screens/$1.png" 2>/dev/null
  echo "screenshot: $screens/$1.png"
}

# The colour of one screen pixel, as "r,g,b".
pixel() { # x y
  /usr/bin/import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
    sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' | head -n 1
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
# A screenshot of the visible window with that title.
shot_window() { # name title
  local x y size
  read -r x y size < <(window_place "$2")
  shot "$1" "$size+$x+$y"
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

# --- working the client (screen pixels: the main window sits at 0,0 without a frame under a
# bare X server)

click() { # x y (a moment after, `click_pause` seconds, 0.2 by default)
  xdotool mousemove "$1" "$2" click 1
  sleep "${click_pause:-0.2}"
}

type_into() { # x y text
  click "$1" "$2"
  xdotool type --delay 20 "$3"
}

# Replaces a box's text by typing (Chinese text included, which a loaded machine may drop).
retype_into() { # x y text
  click "$1" "$2"
  xdotool key ctrl+a BackSpace
  xdotool type --delay 60 "$3"
}

# Logs in through the login pane; fails when the personal centre does not follow.
log_in() { # user password
  type_into 380 305 "$1"
  type_into 380 365 "$2"
  xdotool key Return
  wait_for 10 "$1's personal centre" login_pane_gone
}
