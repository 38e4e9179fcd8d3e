#include "rules/BankCards.h"

#include <algorithm>
#include <iterator>

namespace velmora::service {
namespace {

// A stand-in issuer table: one savings-card prefix for every bank of the client's list, a bank
// it does not list, and a few credit-card prefixes. The demo accounts' and the verification
// registers' cards are among the savings prefixes.
constexpr CardIssuer kIssuers[] = {
    {"621661", "中国银行", CardKind::Savings, "借记卡 长城电子借记卡"},
    {"621700", "建设银行", CardKind::Savings, "借记卡 龙卡储蓄卡"},
    {"622848", "农业银行", CardKind::Savings, "借记卡 金穗借记卡"},
    {"622202", "工商银行", CardKind::Savings, "借记卡 牡丹灵通卡"},
    {"621799", "邮政储蓄", CardKind::Savings, "借记卡 绿卡通"},
    {"622262", "交通银行", CardKind::Savings, "借记卡 太平洋借记卡"},
    {"622588", "招商银行", CardKind::Savings, "借记卡 一卡通"},
    {"622622", "民生银行", CardKind::Savings, "借记卡 民生借记卡"},
    {"622521", "浦发银行", CardKind::Savings, "借记卡 东方卡"},
    {"621468", "北京银行", CardKind::Savings, "借记卡 京卡"},
    {"621067", "农商银行", CardKind::Savings, "借记卡 农商银行借记卡"},
    {"622909", "其他银行", CardKind::Savings, "借记卡 兴业银行"},
    {"622575", "招商银行", CardKind::Credit, "信用卡"},
    {"436728", "建设银行", CardKind::Credit, "信用卡"},
    {"625330", "工商银行", CardKind::Credit, "信用卡"},
};

}  // namespace

bool IsBankCardNumber(std::string_view number) {
    if (number.size() < 12 || number.size() > 19 ||
        !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    // Luhn: from the right, every second digit doubled (less 9 above 9); the sum ends in 0.
    int sum = 0;
    bool doubled = false;
    for (auto it = number.rbegin(); it != number.rend(); ++it) {
        int digit = *it - '0';
        if (doubled) {
            digit = digit * 2 > 9 ? digit * 2 - 9 : digit * 2;
        }
        sum += digit;
        doubled = !doubled;
    }
    return sum % 10 == 0;
}

const CardIssuer* FindCardIssuer(std::string_view number) {
    const auto issuer =
        std::find_if(std::begin(kIssuers), std::end(kIssuers),
                     [&](const CardIssuer& i) { return number.starts_with(i.prefix); });
    return issuer != std::end(kIssuers) ? issuer : nullptr;
}

}  // namespace velmora::service
