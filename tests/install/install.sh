#!/usr/bin/env bash
# The installed programs, away from the build tree: both components installed with
# `cmake --install --prefix /usr --strip` into a scratch root (DESTDIR), checked for every file
# the packages hold (the desktop entries checked by desktop-file-validate) and for any trace of
# the source or build folders (a run path, a recorded source path); then the INSTALLED service and client run from the scratch folder. The client
# finds the service through its configuration file alone (no VELMORA_* variable), a demo user
# logs in and the main window shows the name. The installed normal-state button image is
# replaced by a magenta one first, so the screen shows that the client read its installed data
# folder. A tool opens in the installed velmora-browser, and the client writes nothing into its
# install.
# Usage: install.sh BUILD_DIR SCREENSHOT_DIR
# Exits 77 (skipped) when Xvfb, xdotool, ImageMagick, desktop-file-validate or the
# accessibility bus is missing.
set -uo pipefail
export LC_ALL=C.UTF-8

source "$(dirname "$0")/../e2e/lib.sh"
for tool in convert desktop-file-validate; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skip: $tool is not installed"
    exit 77
  fi
done
e2e_on_own_bus "$0" "$@"
build=$(cd "$1" && pwd)
source_tree=$(cd "$(dirname "$0")/../.." && pwd)
screens=$2
mkdir -p "$screens"
rm -f "$screens"/*.png
root="$work/root"

# --- the install
for component in client service; do
  DESTDIR="$root" cmake --install "$build" --prefix /usr --strip --component "$component" \
    >>"$work/install.log" 2>&1 || fail "cmake --install of $component: $(cat "$work/install.log")"
done
expected=(
  usr/bin/velmora usr/bin/velmora-browser usr/bin/velmora-service
  usr/share/velmora/btn_highlight1.png usr/share/velmora/btn_highlight.png
  usr/share/velmora/btn_down.png usr/share/velmora/58PIC58PICZ58PICkP3_1024.jpg
  usr/share/velmora/btn_highlight1@2x.png usr/share/velmora/btn_highlight@2x.png
  usr/share/velmora/btn_down@2x.png
  usr/share/velmora/configure/配置1.ini
  usr/share/applications/velmora.desktop usr/share/applications/velmora-browser.desktop
  usr/share/icons/hicolor/scalable/apps/velmora.svg
  usr/lib/systemd/system/velmora-service.service usr/lib/sysusers.d/velmora-service.conf
  usr/share/man/man1/velmora.1.gz usr/share/man/man1/velmora-service.1.gz
  usr/share/doc/velmora/copyright usr/share/doc/velmora-service/copyright
)
for size in 16 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/velmora.png")
done
for file in "${expected[@]}"; do
  [ -f "$root/$file" ] || fail "not installed: /$file"
done
# The client module, in the library folder the starter looks in (lib/ or lib/<arch>/).
[ -n "$(find "$root/usr/lib" -path '*/velmora/velmora-client.so' -type f)" ] ||
  fail "the client module velmora-client.so is not installed under /usr/lib"
for program in velmora velmora-browser velmora-service; do
  [ -x "$root/usr/bin/$program" ] || fail "/usr/bin/$program is not executable"
done
identify -format '%wx%h' "$root/usr/share/icons/hicolor/48x48/apps/velmora.png" | grep -qx 48x48 ||
  fail "the 48x48 icon is not 48 by 48"
grep -q '^ExecStart=/usr/bin/velmora-service ' "$root/usr/lib/systemd/system/velmora-service.service" ||
  fail "the unit does not start the installed service"
# Both desktop entries pass the freedesktop check without a remark (each program names its own
# as its desktop file name, its app id on Wayland); the browser's stays out of menus and shows
# the client's icon.
for entry in velmora velmora-browser; do
  remarks=$(desktop-file-validate "$root/usr/share/applications/$entry.desktop" 2>&1) ||
    fail "$entry.desktop is not valid: $remarks"
  [ -z "$remarks" ] || fail "desktop-file-validate remarks on $entry.desktop: $remarks"
done
grep -qx 'NoDisplay=true' "$root/usr/share/applications/velmora-browser.desktop" &&
  grep -qx 'Icon=velmora' "$root/usr/share/applications/velmora-browser.desktop" ||
  fail "velmora-browser.desktop is shown in menus or lacks the client's icon"
traces=$(grep -rlF -e "$build" -e "$source_tree" "$root")
[ -z "$traces" ] || fail "the install names the source or build folder: $traces"

# The installed data folder's normal-state button image, in a colour no drawing of ours uses.
convert -size 120x40 xc:'#ff00ff' "PNG32:$root/usr/share/velmora/btn_highlight1.png" ||
  fail "cannot write the marker image"

# --- the installed programs, started from the scratch folder
cd "$work"
desktop_start_accessibility
desktop_start_service "$root/usr/bin/velmora-service" --log-requests
mkdir -p "$work/config/velmora"
cat >"$work/config/velmora/velmora.conf" <<CONF
# written by the install test
[service]
primary_url = $scripts_url
file_url = $files_url
outside_url = $outside_url
web_url = $outside_url
CONF
desktop_start_display
touch "$work/started"
sleep 1
env -u VELMORA_SERVER -u VELMORA_PRIMARY_URL -u VELMORA_FILE_URL -u VELMORA_OUTSIDE_URL \
  -u VELMORA_WEB_URL XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
  "$root/usr/bin/velmora" >>"$work/client.log" 2>&1 &
client_pid=$!
pids+=($client_pid)
wait_for 20 "the main window" main_window_shown
wait_for 10 "the login pane" login_pane_shown
shot 1-login

log_in zhuanye01 demo1234
wait_for 15 "the main window to show zhuanye01" shows zhuanye01
# The login reached this service, the one only the configuration file names.
grep -q 'denglu.php arrived' "$work/service.log" || fail "the login did not reach the test's service"
sleep 0.5
shot 2-logged-in
magenta=$(convert "$screens/2-logged-in.png" -fill black +opaque '#ff00ff' -fill white -opaque '#ff00ff' \
  -format '%[fx:round(mean*w*h)]' info:)
[ "${magenta:-0}" -gt 1000 ] ||
  fail "the buttons do not show the installed button image ($magenta magenta pixels)"
echo "the personal centre's buttons show the installed image ($magenta pixels)"

# A tool opens in the installed velmora-browser, beside the installed client.
click 350 77 # "便民魔方"
xdotool mousemove $((3 + 14 + 54)) 187 click --repeat 2 --delay 80 1 # the first tool
wait_for 30 "the browser window" window_named 便民综合类
browser=$(pgrep -P "$client_pid" -x velmora-browser | head -n 1)
[ -n "$browser" ] && [ "$(readlink "/proc/$browser/exe")" = "$root/usr/bin/velmora-browser" ] ||
  fail "the tool opened in $(readlink "/proc/$browser/exe" 2>/dev/null), not the installed browser"

written=$(find "$root" -newer "$work/started")
[ -z "$written" ] || fail "the client wrote into its install: $written"
echo "PASS: the installed client found its data folder, the service and its browser, and shows zhuanye01"
