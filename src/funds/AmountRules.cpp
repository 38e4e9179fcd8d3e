/*
 * Parses typed text to Money, giving zero when it can't be parsed; the other two functions add the
 * absolute value and the shortest text.
 */
#include "funds/AmountRules.h"

#include "shell/AccountState.h"

namespace velmora {

Money AmountNumber(const QString& text) {
    return Money::ParseRounded(text.trimmed().toStdString()).value_or(Money());
}

Money NormalisedAmount(const QString& text) {
    return AmountNumber(text).Abs();
}

QString NormalisedAmountText(const QString& text) {
    return ShortestAmount(NormalisedAmount(text));
}

}  // namespace velmora
