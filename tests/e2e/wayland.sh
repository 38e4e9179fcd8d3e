#!/usr/bin/env bash
# The client on Wayland. weston runs with its X11 back end inside the run's own virtual display,
# so that xdotool's pointer and keys reach it as a Wayland seat's input; the client runs on Qt's
# Wayland platform (no X display in its environment). It must name itself "velmora" (its app id,
# the desktop entry's name), write no `qt.qpa` warning, and each skinned window must move when
# dragged by its caption: the login pane's password recovery window, a message box, the task
# window and the payment dialog each ask weston for an interactive move (xdg_toplevel.move in
# weston's protocol log) and end as far away as the pointer went (weston's scene graph). The
# payment dialog is drawn with its own caption only: its surface is its 410 by 164 picture, with
# no frame added by the toolkit.
# Usage: wayland.sh SERVICE CLIENT SCREENSHOT_DIR
# Exits 77 (skipped) when weston, its X11 back end, Qt's Wayland platform or a tool of the runs
# (Xvfb, xdotool, ImageMagick's import, the accessibility bus) is missing.
set -uo pipefail
export LC_ALL=C.UTF-8

source "$(dirname "$0")/lib.sh"

for tool in weston weston-debug; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skip: $tool is not installed"
    exit 77
  fi
done
if ! compgen -G '/usr/lib/*/libweston-*/x11-backend.so' >/dev/null &&
  ! compgen -G '/usr/lib*/libweston-*/x11-backend.so' >/dev/null; then
  echo "skip: weston's X11 back end (x11-backend.so) is not installed"
  exit 77
fi
if ! compgen -G '/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so' >/dev/null &&
  ! compgen -G '/usr/lib*/qt6/plugins/platforms/libqwayland-generic.so' >/dev/null; then
  echo "skip: Qt's Wayland platform (qt6-wayland) is not installed"
  exit 77
fi

e2e_start "$0" "$@"
# A failed run also leaves weston's own messages (without the protocol).
e2e_more_logs() {
  echo "--- weston ---"
  cat "$work/weston.out"
  grep -v -e '\]\[proto\]' -e '^")$' "$work/weston.log" 2>/dev/null | tail -n 20
}
demo=zhuanye01
demo_password=demo1234
number=13800138000

# --- weston inside the run's display, on a socket and runtime folder of the run's own

# A compositor of its own: its runtime folder (private, as Wayland asks), its socket name, no
# panel (the output is the screen), one plain background colour, no animations (windows are where
# the scene graph says at once) and no on-screen keyboard over the windows (the keys are typed).
weston_start() {
  runtime="$work/runtime"
  mkdir -m 0700 "$runtime"
  socket="velmora-e2e-$$"
  cat >"$work/weston.ini" <<'INI'
[core]
idle-time=0

[shell]
panel-position=none
background-color=0xff2f4f6f
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none

[input-method]
path=
INI
  # --debug opens weston's debug streams: the scene graph (where each window is) and the
  # protocol (what each client asked), which goes into weston's log.
  XDG_RUNTIME_DIR="$runtime" weston --config="$work/weston.ini" --backend=x11-backend.so \
    --use-pixman --width=1280 --height=800 --socket="$socket" --idle-time=0 --debug \
    --logger-scopes=log,proto --log="$work/weston.log" >"$work/weston.out" 2>&1 &
  weston_pid=$!
  pids+=("$weston_pid")
  wait_for 20 "weston's desktop" weston_ready
}
weston_ready() {
  kill -0 "$weston_pid" 2>/dev/null ||
    fail "weston did not start: $(tail -n 20 "$work/weston.out" "$work/weston.log" 2>/dev/null)"
  [ -S "$runtime/$socket" ] && weston_debug scene-graph | grep 'background for output' >/dev/null
}
# (Checks read whole outputs, `grep >/dev/null`: with pipefail, `grep -q` would fail the pipe it
# stops reading.)
weston_debug() { # stream
  XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" timeout 5 weston-debug "$1" 2>/dev/null
}

# "x y width height app-id" of each shown top-level window with that title, from the scene graph,
# the topmost first.
wayland_windows() { # title
  weston_debug scene-graph | awk -v title="$1" '
    /role xdg_toplevel/ {
      found = index($0, "top-level window \x27" title "\x27 of ")
      if (found) {
        app = substr($0, found + length("top-level window \x27" title "\x27 of "))
        sub(/, 0x[0-9a-f]+\):$/, "", app)
      }
      next
    }
    found && /position:/ {
      line = $0
      sub(/.*position: */, "", line)
      gsub(/->/, " ", line)
      gsub(/[(),]/, " ", line)
      split(line, p, " ")
      print p[1], p[2], p[3] - p[1], p[4] - p[2], app
      found = 0
    }'
}
wayland_window() { wayland_windows "$1" | head -n 1; }
wayland_window_shown() { [ -n "$(wayland_window "$1")" ]; }
no_wayland_window() { [ -z "$(wayland_window "$1")" ]; }

# The client's requests in weston's log: those of the client that named a window "Velmora".
client_requests() { # [first line]
  tail -n +"${1:-1}" "$work/weston.log" | grep -F "] client $client rq "
}
# The xdg_toplevel object of the client's window with that title (its latest).
toplevel_of() { # title
  client_requests | sed -n "s/.* rq \(xdg_toplevel@[0-9]*\)\.set_title(\"$1\").*/\1/p" | tail -n 1
}

# --- the run's desktop: the display, weston, the service and the client

desktop_start_accessibility
desktop_start_service "$service"
desktop_start_display 1280x800
weston_start
# The pointer and the keys go to weston's window, which covers the display.
xdotool mousemove 1270 790

client_env=(-u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$socket" XDG_RUNTIME_DIR="$runtime")
# The main window: "Velmora", 902 by 642 inside the frame Qt draws round it on Wayland (as wide
# at the sides as at the bottom; the splash has the same title and no frame). Prints "x y app-id"
# of its inside.
main_window_here() {
  wayland_windows Velmora | awk '$3 >= 902 && $4 > 642 {
    side = ($3 - 902) / 2
    print $1 + side, $2 + $4 - 642 - side, $5
    exit
  }'
}
main_window_shown_here() { [ -n "$(main_window_here)" ]; }
start_client
wait_for 30 "the main window on Wayland" main_window_shown_here
read -r main_x main_y main_app < <(main_window_here)
[ "$main_app" = velmora ] || fail "the main window's app id is '$main_app', not velmora"
client=$(sed -n 's/.*\] client \(0x[0-9a-f]*\) rq xdg_toplevel@[0-9]*\.set_title("Velmora").*/\1/p' \
  "$work/weston.log" | tail -n 1)
[ -n "$client" ] || fail "no client named a window Velmora in weston's log"
app_ids=$(client_requests | sed -n 's/.*\.set_app_id("\(.*\)").*/\1/p' | sort -u)
[ "$app_ids" = velmora ] || fail "the client's windows have the app ids '$app_ids', not velmora alone"
echo "the main window is at $main_x,$main_y with the app id $main_app"

# Screen points of the main window.
mx() { echo $((main_x + $1)); }
my() { echo $((main_y + $1)); }
login_pane_here() {
  case "$(pixel "$(mx 224)" "$(my 305)")" in
    192,192,192 | 255,168,255) return 0 ;;
  esac
  return 1
}
login_pane_gone_here() { ! login_pane_here; }
wait_for 10 "the login pane" login_pane_here
sleep 0.5
shot 1-main-window 1280x800+0+0

# Presses the left button at (x, y) of the screen, moves the pointer by (dx, dy) in steps and
# lets go. The client asks for a move when its press arrives; weston then moves the window with
# the pointer until the button is up.
pointer_drag() { # x y dx dy
  local step
  xdotool mousemove "$1" "$2"
  sleep 0.3
  xdotool mousedown 1
  sleep 0.5
  for step in 1 2 3 4 5 6; do
    xdotool mousemove $(($1 + $3 * step / 6)) $(($2 + $4 * step / 6))
    sleep 0.05
  done
  sleep 0.2
  xdotool mouseup 1
  sleep 0.3
}

# Drags the window with that title by its point (x, y), dx and dy pixels towards the middle of
# the screen (weston puts windows anywhere), with the pointer weston follows: the client must ask
# weston to move that window, and weston must move it as far as the pointer went. Leaves a
# screenshot of the whole screen named `name`.
drag_window() { # name title x y dx dy
  local name=$1 title=$2 x=$3 y=$4 dx=$5 dy=$6 wx wy w h app toplevel before
  read -r wx wy w h app < <(wayland_window "$title")
  [ -n "${wx:-}" ] || fail "no window '$title' to drag"
  [ $((wx + w / 2)) -gt 640 ] && dx=$((-dx))
  [ $((wy + h / 2)) -gt 400 ] && dy=$((-dy))
  toplevel=$(toplevel_of "$title")
  [ -n "$toplevel" ] || fail "the client named no window '$title'"
  before=$(wc -l <"$work/weston.log")
  pointer_drag $((wx + x)) $((wy + y)) "$dx" "$dy"
  client_requests "$((before + 1))" | grep -F " rq $toplevel.move(" >/dev/null ||
    fail "dragging '$title' by its caption sent no xdg_toplevel.move for $toplevel"
  local nx ny
  read -r nx ny _ < <(wayland_window "$title")
  [ "$nx,$ny" = "$((wx + dx)),$((wy + dy))" ] ||
    fail "'$title' went from $wx,$wy to $nx,$ny, not by $dx,$dy"
  echo "'$title' ($w x $h) moved by its caption from $wx,$wy to $nx,$ny ($toplevel.move)"
  shot "$name" 1280x800+0+0
}

# --- the login pane's password recovery window: its background is its caption
click "$(mx 497)" "$(my 467)" # "找回密码"
wait_for 10 "the password recovery window" wayland_window_shown 找回密码
sleep 0.5
drag_window 2-recovery-dragged 找回密码 40 30 120 60
xdotool key Escape
wait_for 10 "the password recovery window to close" no_wayland_window 找回密码

# --- a message box: the title band of the login failure
type_into "$(mx 380)" "$(my 305)" "$demo"
type_into "$(mx 380)" "$(my 365)" "wrong$demo_password"
xdotool key Return
wait_for 10 "the login-failure box" wayland_window_shown 登录失败
sleep 0.5
drag_window 3-message-box-dragged 登录失败 60 17 150 80
xdotool key Return
wait_for 10 "the login-failure box to close" no_wayland_window 登录失败

# --- the task window (a frameless window of the toolkit's), once logged in
retype_into "$(mx 380)" "$(my 365)" "$demo_password"
xdotool key Return
wait_for 15 "$demo's personal centre" login_pane_gone_here
wait_for 15 "the main window to show $demo" shows "$demo"
click "$(mx 98)" "$(my 499)" # "任 务"
wait_for 10 "the task window" wayland_window_shown 我的任务
sleep 0.5
drag_window 4-task-window-dragged 我的任务 100 300 90 70
read -r tx ty _ < <(wayland_window 我的任务)
click $((tx + 734)) $((ty + 22)) # its close box
wait_for 10 "the task window to close" no_wayland_window 我的任务

# --- the payment dialog: its own caption only, moved by it
quote=$(signed_call chaxunjinhuojia.php "$demo" "$demo_password" 话费 "$number" 100)
[ "$(field "$quote" 1)" = 成功 ] || fail "the service has no price for 100元 to $number: $quote"
price=$(field "$quote" 2)
click "$(mx 160)" "$(my 77)" # "综合缴费"
type_into "$(mx 512)" "$(my 228)" "$number"
wait_for 15 "the price ${price}元" shows "${price}元"
click "$(mx 371)" "$(my 533)" # the pay button
wait_for 10 "the payment dialog" wayland_window_shown 支付密码
sleep 0.5
read -r px py pw ph _ < <(wayland_window 支付密码)
[ "${pw}x${ph}" = 410x164 ] ||
  fail "the payment dialog is ${pw}x${ph}: a frame was added round its 410x164 picture"
shot 5-payment-dialog 1280x800+0+0
drag_window 6-payment-dialog-dragged 支付密码 200 15 160 110
# Its panel is no caption: dragging it asks for no move, and the dialog stays.
read -r px py _ < <(wayland_window 支付密码)
before=$(wc -l <"$work/weston.log")
pointer_drag $((px + 30)) $((py + 60)) 40 -40
! client_requests "$((before + 1))" | grep -F '.move(' ||
  fail "dragging the payment dialog's panel asked weston to move a window"
[ "$(wayland_window 支付密码 | cut -d ' ' -f 1,2)" = "$px $py" ] ||
  fail "dragging the payment dialog's panel moved it"
xdotool key Escape
wait_for 10 "the payment dialog to close" no_wayland_window 支付密码

# --- nothing the Wayland platform had to warn about
if grep -n 'qt\.qpa' "$work/client.log"; then
  fail "the client's log holds warnings of Qt's platform"
fi
echo "PASS: on Wayland the client is velmora, and its recovery window, message box, task window and payment dialog move by their captions"
