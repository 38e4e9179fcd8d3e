/*
 * Builds the QQ portrait script answer with a nickname chosen deterministically from the number,
 * so the same number always gets the same nickname and number.
 */
#include "site/QqPortrait.h"

#include <algorithm>
#include <iterator>

namespace velmora::service {
namespace {

constexpr std::string_view kNicknames[] = {
    "阳光小屋", "小鱼儿",   "晴天", "追风少年", "蓝色天空", "夏天的风",
    "小确幸",   "星辰大海", "木木", "橙子汽水", "云淡风轻", "老王便利店",
};

bool IsQqNumber(std::string_view text) {
    return text.size() >= 5 && text.size() <= 11 && text.front() != '0' &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string PortraitAnswer(std::string_view uins) {
    if (!IsQqNumber(uins)) {
        return "portraitCallBack({})";
    }
    // Hashes the digits in base 31 with unsigned arithmetic, which wraps for long numbers. For
    // 10001 the sum is 923522, which puts 522 in the answer and picks nickname index 2 of 12, 晴天.
    unsigned sum = 0;
    for (char c : uins) {
        sum = sum * 31 + static_cast<unsigned>(c - '0');
    }
    const std::string number(uins);
    return "portraitCallBack({\"" + number + "\":[\"/face/" + number + ".png\"," +
           std::to_string(sum % 1000) + ",-1,0,0,0,\"" +
           std::string(kNicknames[sum % std::size(kNicknames)]) + "\",0]})";
}

}  // namespace velmora::service
