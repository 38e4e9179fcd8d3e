#pragma once

#include <string_view>

namespace velmora::service {

// A card number the service accepts: 12 to 19 digits whose last digit is the Luhn check digit of
// the others.
bool IsBankCardNumber(std::string_view number);

enum class CardKind { Savings, Credit };

// What a card number's first six digits (its issuer prefix) say about the card. `bank` is one of
// the names the client's bank list offers ("其他银行" for a bank it does not list); `info` a
// short description of the card.
struct CardIssuer {
    std::string_view prefix;
    std::string_view bank;
    CardKind kind;
    std::string_view info;
};

// The issuer of a card number by its prefix; none for a prefix the table does not hold.
const CardIssuer* FindCardIssuer(std::string_view number);

}  // namespace velmora::service
