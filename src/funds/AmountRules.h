#pragma once

#include <QString>

#include "protocol/Money.h"

namespace velmora {

// An amount as typed, rounded to the fen half away from zero (`Money::ParseRounded`: blanks
// around it, a sign, any number of decimals; no exponent, no thousands separators); 0 when the
// text is no amount.
Money AmountNumber(const QString& text);

// What the funds panes do to a typed amount before using it: its absolute value, to the fen.
Money NormalisedAmount(const QString& text);

// The same as the text written back into the box: the shortest decimal form ("-12.5" gives
// "12.5", "49.999" gives "50", letters give "0").
QString NormalisedAmountText(const QString& text);

}  // namespace velmora
