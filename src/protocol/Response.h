#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/Money.h"

namespace velmora {

// The service's answer to one request, read as its handlers test it: the whole text, compared
// or searched for status words, and its numbered fields (from 1). Reading a field the answer
// does not have gives the empty text, and 0 as an amount or count: a short answer never stops a
// handler.
class ServerResponse {
public:
    ServerResponse() = default;

    // From the body bytes: only the bytes before the first zero byte count.
    static ServerResponse FromBytes(std::string_view body);

    // The empty answer: the exchange failed.
    bool empty() const { return text_.empty(); }
    // The whole answer as UTF-8.
    const std::string& text() const { return text_; }

    // The whole answer is exactly `word`.
    bool is(std::string_view word) const { return text_ == word; }
    // `marker` stands anywhere in the answer.
    bool contains(std::string_view marker) const { return text_.find(marker) != std::string::npos; }

    std::size_t fieldCount() const { return fields_.size(); }
    const std::vector<std::string>& fields() const { return fields_; }
    // Field `number` (from 1) as UTF-8; the empty text when there is no such field.
    std::string field(std::size_t number) const;
    // An amount field (`Money::Parse`); 0 when the field is missing or holds no amount.
    Money amount(std::size_t number) const;
    int count(std::size_t number) const;
    bool flag(std::size_t number) const;

private:
    std::string text_;
    std::vector<std::string> fields_;
};

// The bytes of a body up to its first zero byte.
std::string_view CutAtZero(std::string_view body);

}  // namespace velmora
