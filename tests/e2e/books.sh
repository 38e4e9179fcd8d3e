#!/usr/bin/env bash
# The shop's books end to end: after two phone orders and a paid ID-card check (placed with the
# service's own scripts), the records pane lists the month, exports it as a workbook and as CSV
# and saves one order's receipt as PDF through the save dialogs, as a person would; each file is
# read back by a reader of its own (openpyxl, Python's csv, pdftotext and zbarimg). Ctrl+T opens
# the month's chart. Usage: books.sh SERVICE CLIENT SCREENSHOT_DIR
# Exits 77 (skipped) when Xvfb, xdotool, ImageMagick's import, the accessibility bus or a reader
# is missing.
set -uo pipefail
export LC_ALL=C.UTF-8

source "$(dirname "$0")/lib.sh"
for tool in pdftotext pdffonts pdftoppm zbarimg; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skip: $tool is not installed"; exit 77; }
done
/usr/bin/python3 -c 'import openpyxl' 2>/dev/null || { echo "skip: openpyxl is not installed"; exit 77; }
e2e_start "$0" "$@"
screens=$(absolute "$screens")
rm -f "$screens/records.xlsx" "$screens/records.csv" "$screens/receipt.pdf"

demo=zhuanye01
demo_password=demo1234

desktop_start_accessibility
desktop_start_service "$service"
e2e_open_client
log_in "$demo" "$demo_password"

# --- two orders and a paid check, as the payment dialog sends them
order() { # mobile face-value
  local priced placed
  priced=$(signed_call chaxunjinhuojia.php "$demo" "$demo_password" 话费 "$1" "$2")
  [ "$(field "$priced" 1)" = 成功 ] || fail "no price for $1: $priced"
  placed=$(signed_call chongzhijiekou.php "$demo" "$demo_password" pay123456 话费充值 "$1" "$2" \
    "$(field "$priced" 2)")
  [ "$(field "$placed" 1)" = 成功 ] || fail "the order for $1 was refused: $placed"
}
order 13800008000 100
order 13912345678 50
checked=$(signed_call bianminchaxun.php "$demo" "$demo_password" pay123456 身份证查询 李明华 \
  110105198506120034)
[ "$(field "$checked" 1)" = 一致 ] || fail "the ID-card check was refused: $checked"

listing=$(signed_call chaxun.php "$demo" "$demo_password" 缴费充值记录 今天 \
  "$(date +%F) 00:00:00" "$(date +%F) 23:59:59" "")
numbers=$(printf '%s' "$listing" | sed -n '2,$p' | grep -o '^[0-9]\{16\}')
[ "$(printf '%s\n' "$numbers" | wc -l)" -ge 2 ] || fail "the service listed no orders: $listing"
newest=$(printf '%s\n' "$numbers" | head -n 1)

# --- the records pane (at 8,133): today's recharge orders (the span list is left alone: once
# its pop-up has shown, the accessibility bus stops answering on this virtual display)
click 635 77 # "账户记录"
click 840 162 # "搜索"
# Text in the first two rows' order-number cells (the screen is read: the accessibility bus of
# this virtual display does not answer reliably); the exports below check what was listed.
row_text() { # y
  local mean
  mean=$(/usr/bin/import -window root -crop "100x12+12+$1" -colorspace gray -format '%[fx:mean]' info: 2>/dev/null)
  awk -v m="${mean:-1}" 'BEGIN { exit !(m < 0.97) }'
}
wait_for 10 "the first order listed" row_text 230
wait_for 5 "the second order listed" row_text 256
shot records-pane

# The list's context menu, worked by keys: the current row's entries ("复制", "打印小票…",
# "保存小票为PDF…", "查看订单", "再次充值"), then "导出为Excel…" and "导出为CSV…".
first_row() { echo 120 236; }
menu_entry() { # number of Down presses
  read -r x y < <(first_row)
  click "$x" "$y"
  xdotool mousemove "$x" "$y" click 3
  sleep 0.5
  local i
  for i in $(seq 1 "$1"); do xdotool key Down; done
  xdotool key Return
}
# Types a path into the open save dialog and waits for the file and the client's word on it.
save_as() { # dialog-title path [message-box]
  wait_for 10 "the dialog $1" window_named "$1"
  sleep 0.5
  xdotool key ctrl+a
  xdotool type --delay 20 "$2"
  xdotool key Return
  wait_for 15 "$2 written" test -s "$2"
  if [ -n "${3:-}" ]; then
    wait_for 10 "the export message" window_named '提示：'
    sleep 0.3
    xdotool key Return
    wait_for 10 "the export message to close" no_window_named '提示：'
  fi
}

menu_entry 6
save_as 导出为Excel "$screens/records.xlsx" told
menu_entry 7
save_as 导出为CSV "$screens/records.csv" told
menu_entry 3
save_as 保存小票为PDF "$screens/receipt.pdf"
sleep 0.5

# --- the files, read back by readers of their own
/usr/bin/python3 - "$screens/records.xlsx" "$screens/records.csv" "$numbers" <<'PY' || fail "the exports do not hold the listing"
import csv, datetime, sys, zipfile
import openpyxl

xlsx, csv_path, numbers = sys.argv[1], sys.argv[2], sys.argv[3].split()
assert zipfile.is_zipfile(xlsx)
sheet = openpyxl.load_workbook(xlsx).active
rows = list(sheet.iter_rows(values_only=True))
assert rows[0] == ("订单号", "类型", "号码", "面额", "支出", "状态", "提交时间", "反馈时间"), rows[0]
body, total = rows[1:-1], rows[-1]
assert sorted(r[0] for r in body) == sorted(numbers), (body, numbers)
assert all(isinstance(r[0], str) and len(r[0]) == 16 for r in body)
assert all(isinstance(r[4], float) or isinstance(r[4], int) for r in body)
assert all(isinstance(r[6], datetime.datetime) for r in body)
assert sheet.freeze_panes == "A2", sheet.freeze_panes
assert sheet.cell(row=2, column=5).number_format == "0.00"
assert total[0] == "合计" and abs(total[4] - sum(r[4] for r in body)) < 0.001, total
assert sheet.column_dimensions["A"].width >= 16

with open(csv_path, "rb") as f:
    assert f.read(3) == b"\xef\xbb\xbf"
with open(csv_path, encoding="utf-8-sig", newline="") as f:
    lines = list(csv.reader(f))
assert lines[0] == list(rows[0]), lines[0]
assert sorted(l[0] for l in lines[1:-1]) == sorted(f'="{n}"' for n in numbers), lines
assert lines[-1][0] == "合计" and lines[-1][4] == f"{total[4]:.2f}", lines[-1]
print("exports: %d rows, total %.2f" % (len(body), total[4]))
PY

receipt=$(pdftotext -layout "$screens/receipt.pdf" -)
for text in 充值小票 "订单号：" "号码：" "****" "实付金额：" "$demo"; do
  printf '%s' "$receipt" | grep -qF "$text" || fail "the receipt lacks $text: $receipt"
done
printf '%s' "$receipt" | grep -qE '13800008000|13912345678' && fail "the receipt shows a whole number"
pdffonts "$screens/receipt.pdf" | awk 'NR > 2 && $(NF-4) != "yes" { bad = 1 } END { exit bad }' ||
  fail "a face of the receipt is not embedded: $(pdffonts "$screens/receipt.pdf")"
pdftoppm -r 300 -png -singlefile "$screens/receipt.pdf" "$work/receipt"
code=$(zbarimg --quiet --raw "$work/receipt.png" 2>/dev/null)
printf '%s\n' "$numbers" | grep -qxF "$code" || fail "the receipt's code reads '$code'"
echo "receipt: the code reads $code"

# --- the month's chart, by its key over the main window (focused by a click: no window manager)
click 450 560
xdotool key ctrl+t
wait_for 10 "the chart window" window_named 消费统计
# Its three listings take a moment (the accessibility bus no longer answers after the save
# dialogs on this virtual display, so the run waits rather than reads).
sleep 3
read -r x y size < <(window_place 消费统计)
# Over the last day's bar: its figures in the line below the chart.
xdotool mousemove $((x + ${size%x*} - 55)) $((y + ${size#*x} - 200))
sleep 1
shot chart "$size+$x+$y"

echo "books end to end: passed"
