#pragma once

#include <QString>

#include <cstddef>
#include <optional>

#include "protocol/Money.h"

namespace velmora {

class ServerResponse;

// Field `number` of an answer when it holds an amount and nothing else (`Money::Parse`); none
// otherwise, so that no balance is ever set from a missing or unreadable field.
std::optional<Money> AmountField(const ServerResponse& answer, std::size_t number);

// A text that is an amount and nothing else (`Money::Parse`; blanks around it are allowed); none
// otherwise.
std::optional<Money> AmountFromText(const QString& text);

// The text between the first `start` in `text` and the first `end` after it; empty when either
// is missing.
QString TextBetween(const QString& text, const QString& start, const QString& end);

// What a message box shows of a text: at most `MessageTextLimit` characters (a longer text, such
// as a whole unexpected answer of the service, ends in "…"), so that a box always fits the screen.
inline constexpr int MessageTextLimit = 500;
QString MessageBoxText(const QString& text);

}  // namespace velmora
