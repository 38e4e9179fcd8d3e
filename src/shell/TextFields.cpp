/*
 * Reads amounts and delimited pieces from the service's text, and shortens text for message boxes.
 */
#include "shell/TextFields.h"

#include "protocol/Response.h"

namespace velmora {

std::optional<Money> AmountField(const ServerResponse& answer, std::size_t number) {
    return Money::Parse(answer.field(number));
}

std::optional<Money> AmountFromText(const QString& text) {
    return Money::Parse(text.trimmed().toStdString());
}

// For "a[b]c" with "[" and "]", gives "b".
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
    // A 600-character text gives its first 500 plus the ellipsis. If the 500th is a high
    // surrogate, 499 are kept, so no pair is split.
    return text.left(cut) + QChar(0x2026);
}

}  // namespace velmora
