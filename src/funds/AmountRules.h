#pragma once

#include <QString>

namespace velmora {

// An amount as typed: its number, 0 when the text is no number.
double AmountNumber(const QString& text);

// What the funds panes do to a typed amount before using it: the number's absolute value,
// rounded to two decimals.
double NormalisedAmount(const QString& text);

// The same as the text written back into the box: the shortest decimal form ("-12.5" gives
// "12.5", "49.999" gives "50", letters give "0").
QString NormalisedAmountText(const QString& text);

}  // namespace velmora
