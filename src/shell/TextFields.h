#pragma once

#include <QString>

#include <cstddef>
#include <optional>

namespace velmora {

class ServerResponse;

// Field `number` of an answer when it holds a finite number and nothing else; none otherwise, so
// that no balance is ever set from a missing or unreadable field.
std::optional<double> AmountField(const ServerResponse& answer, std::size_t number);

// The text between the first `start` in `text` and the first `end` after it; empty when either
// is missing.
QString TextBetween(const QString& text, const QString& start, const QString& end);

}  // namespace velmora
