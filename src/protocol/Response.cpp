/*
 * Builds an answer from body bytes. It cuts the body at its first zero byte, converts the whole
 * text to UTF-8, and splits the GBK bytes into fields before converting each one. The accessors
 * fetch a field by its number from 1 and read it through Money::Parse, CountFromText or
 * FlagFromText, so a missing field reads as empty text or 0.
 */
#include "protocol/Response.h"

#include "protocol/Gbk.h"
#include "protocol/Message.h"

namespace velmora {

std::string_view CutAtZero(std::string_view body) {
    const std::size_t zero = body.find('\0');
    return zero == std::string_view::npos ? body : body.substr(0, zero);
}

ServerResponse ServerResponse::FromBytes(std::string_view body) {
    const std::string_view gbk = CutAtZero(body);
    ServerResponse response;
    response.text_ = GbkToUtf8(gbk);
    // Fields are split on the GBK bytes, where the double-byte rule applies.
    for (const std::string& field : SplitResponse(gbk)) {
        response.fields_.push_back(GbkToUtf8(field));
    }
    return response;
}

std::string ServerResponse::field(std::size_t number) const {
    // Number 0 is never a field; numbering starts at 1.
    if (number == 0 || number > fields_.size()) {
        return {};
    }
    return fields_[number - 1];
}

Money ServerResponse::amount(std::size_t number) const {
    return Money::Parse(field(number)).value_or(Money());
}

int ServerResponse::count(std::size_t number) const {
    return CountFromText(field(number));
}

bool ServerResponse::flag(std::size_t number) const {
    return FlagFromText(field(number));
}

}  // namespace velmora
