#include "shell/TextFields.h"

#include <cmath>

#include "protocol/Response.h"

namespace velmora {

std::optional<double> AmountField(const ServerResponse& answer, std::size_t number) {
    if (number > answer.fieldCount()) {
        return std::nullopt;
    }
    bool ok = false;
    const double value = QString::fromStdString(answer.field(number)).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

QString TextBetween(const QString& text, const QString& start, const QString& end) {
    const qsizetype from = text.indexOf(start);
    if (from < 0) {
        return {};
    }
    const qsizetype begin = from + start.size();
    const qsizetype to = text.indexOf(end, begin);
    if (to < 0) {
        return {};
    }
    return text.mid(begin, to - begin);
}

QString MessageBoxText(const QString& text) {
    if (text.size() <= MessageTextLimit) {
        return text;
    }
    qsizetype cut = MessageTextLimit;
    if (text.at(cut - 1).isHighSurrogate()) {
        --cut;  // never half a character
    }
    return text.left(cut) + QChar(0x2026);
}

}  // namespace velmora
