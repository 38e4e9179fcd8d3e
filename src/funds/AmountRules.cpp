#include "funds/AmountRules.h"

#include <cmath>

#include "shell/AccountState.h"

namespace velmora {

double AmountNumber(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

double NormalisedAmount(const QString& text) {
    const double value = std::fabs(AmountNumber(text));
    // Far beyond any amount the service takes: kept as it is rather than overflowing.
    if (value > 1e12) {
        return value;
    }
    return std::round(value * 100) / 100;
}

QString NormalisedAmountText(const QString& text) {
    return ShortestAmount(NormalisedAmount(text));
}

}  // namespace velmora
