#!/usr/bin/env bash
# The include-direction check: passes on the tree as it is, and fails for each include that runs
# against the layers or from one subsystem into another, and for two subsystems that include each
# other (each case on a fresh copy of the tree).
# Usage: include_direction.sh CHECKER SOURCE_ROOT
set -uo pipefail
checker=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$checker" "$src" || { echo "FAIL: the tree itself breaks the include direction"; exit 1; }

status=0
# file to append to | include that runs the wrong way
while IFS='|' read -r file include; do
  rm -rf "$work/src" && cp -r "$src" "$work/src"
  echo "#include \"$include\"" >>"$work/src/$file"
  if "$checker" "$work/src" 2>/dev/null; then
    echo "FAIL: $file including $include was not caught"
    status=1
  fi
done <<'CASES'
shell/Pane.h|centre/FundsOverviewPane.h
shell/MainWindow.cpp|account/LoginPane.h
shell/Session.cpp|app/ClientWindows.h
shell/Session.cpp|payment/PaymentClient.h
ui/SkinHost.h|shell/ClientContext.h
protocol/Message.h|ui/SkinHost.h
centre/FeaturePane.cpp|app/StartClient.h
account/LoginPane.cpp|centre/PersonalCentrePane.h
records/OrderRowActions.cpp|recharge/RechargePane.h
rewards/AutoSignInDialog.cpp|centre/FundsOverviewPane.h
payment/PaymentPasswordDialog.cpp|queries/VerificationPane.h
payment/PaidOrder.h|recharge/OrderBook.h
CASES

# The logic library links QtCore only: a widget or picture header in one of its files, or one of
# the client's files outside its list, is refused.
while IFS='|' read -r file line; do
  rm -rf "$work/src" && cp -r "$src" "$work/src"
  echo "$line" >>"$work/src/$file"
  if "$checker" "$work/src" 2>/dev/null; then
    echo "FAIL: $file with $line was not caught"
    status=1
  fi
done <<'LOGIC'
shell/AccountState.h|#include <QColor>
records/RecordRows.cpp|#include <QWidget>
centre/CentreTexts.cpp|#include <QtGui/QImage>
payment/PaidOrder.cpp|#include "ui/SkinHost.h"
recharge/PriceQuery.cpp|#include "shell/MainWindow.h"
LOGIC

# Two subsystems that include each other: both includes are named.
while IFS='|' read -r first firstInclude second secondInclude; do
  rm -rf "$work/src" && cp -r "$src" "$work/src"
  echo "#include \"$firstInclude\"" >>"$work/src/$first"
  echo "#include \"$secondInclude\"" >>"$work/src/$second"
  if output=$("$checker" "$work/src" 2>&1); then
    echo "FAIL: $first and $second including each other was not caught"
    status=1
  elif ! grep -q "^$first:" <<<"$output" || ! grep -q "^$second:" <<<"$output"; then
    echo "FAIL: the cycle $first <-> $second was reported as: $output"
    status=1
  fi
done <<'CYCLES'
centre/FundsOverviewPane.cpp|rewards/AutoSignInDialog.h|rewards/AutoSignInDialog.cpp|centre/FundsOverviewPane.h
queries/VerificationPane.cpp|recharge/RechargePane.h|recharge/RechargePane.cpp|queries/VerificationPane.h
account/LoginPane.cpp|funds/FundManagementPane.h|funds/FundManagementPane.cpp|account/LoginPane.h
CYCLES

# ---- The service -------------------------------------------------------------------------------
# The service's table (server -> scripts -> site -> rules -> store, images beside), on a copy of
# the service folder beside SOURCE_ROOT; the client tree is checked as it is.
service="$(dirname "$src")/service"
service_status=0
"$checker" "$src" "$service" || { echo "FAIL: the service itself breaks the include direction"; service_status=1; }
# service file to append to | include that runs the wrong way
while IFS='|' read -r file include; do
  rm -rf "$work/service" && cp -r "$service" "$work/service"
  echo "#include \"$include\"" >>"$work/service/$file"
  if "$checker" "$src" "$work/service" 2>/dev/null; then
    echo "FAIL: service/$file including $include was not caught"
    service_status=1
  fi
done <<'CASES'
store/StoreOrders.cpp|scripts/Scripts.h
store/Store.h|rules/Clock.h
rules/Withdrawals.cpp|server/Service.h
rules/DailySignIn.h|scripts/ScriptCall.h
scripts/FundScripts.cpp|server/ScriptRegistry.h
site/TopUpPage.cpp|server/ConnectionGuard.h
site/OutsideSite.cpp|scripts/Answer.h
images/QrCodeImage.cpp|store/Store.h
images/PngImage.cpp|rules/Money.h
store/StoreFunds.cpp|Store.h
CASES
[ "$status" = 0 ] && [ "$service_status" = 0 ]
