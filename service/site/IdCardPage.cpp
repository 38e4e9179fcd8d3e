/*
 * Turns an ID number into the facts it encodes, and into the HTML of the ID-card query page.
 * ReadIdParts checks the shape, the 18-character check character and the birth date, then pulls
 * out the year, month, day and sex digit. ReadIdNumber adds the region from kRegions and formats
 * the facts, and IdCardPageHtml puts them into a result table, or an error paragraph when
 * ReadIdNumber gives none. IsIssuableIdNumber stops after ReadIdParts, so it accepts numbers whose
 * region is unknown.
 */
#include "site/IdCardPage.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>

#include "rules/TypedText.h"

namespace velmora::service {
namespace {

// Region codes: provinces (2 digits), a selection of cities (4) and districts (6). A number
// names the most precise region found.
constexpr std::pair<std::string_view, std::string_view> kRegions[] = {
    {"11", "北京市"},
    {"12", "天津市"},
    {"13", "河北省"},
    {"14", "山西省"},
    {"15", "内蒙古自治区"},
    {"21", "辽宁省"},
    {"22", "吉林省"},
    {"23", "黑龙江省"},
    {"31", "上海市"},
    {"32", "江苏省"},
    {"33", "浙江省"},
    {"34", "安徽省"},
    {"35", "福建省"},
    {"36", "江西省"},
    {"37", "山东省"},
    {"41", "河南省"},
    {"42", "湖北省"},
    {"43", "湖南省"},
    {"44", "广东省"},
    {"45", "广西壮族自治区"},
    {"46", "海南省"},
    {"50", "重庆市"},
    {"51", "四川省"},
    {"52", "贵州省"},
    {"53", "云南省"},
    {"54", "西藏自治区"},
    {"61", "陕西省"},
    {"62", "甘肃省"},
    {"63", "青海省"},
    {"64", "宁夏回族自治区"},
    {"65", "新疆维吾尔自治区"},
    {"1301", "河北省石家庄市"},
    {"1401", "山西省太原市"},
    {"2101", "辽宁省沈阳市"},
    {"2102", "辽宁省大连市"},
    {"2201", "吉林省长春市"},
    {"2301", "黑龙江省哈尔滨市"},
    {"3201", "江苏省南京市"},
    {"3205", "江苏省苏州市"},
    {"3301", "浙江省杭州市"},
    {"3302", "浙江省宁波市"},
    {"3401", "安徽省合肥市"},
    {"3501", "福建省福州市"},
    {"3502", "福建省厦门市"},
    {"3601", "江西省南昌市"},
    {"3701", "山东省济南市"},
    {"3702", "山东省青岛市"},
    {"4101", "河南省郑州市"},
    {"4201", "湖北省武汉市"},
    {"4301", "湖南省长沙市"},
    {"4401", "广东省广州市"},
    {"4403", "广东省深圳市"},
    {"4501", "广西壮族自治区南宁市"},
    {"5101", "四川省成都市"},
    {"5201", "贵州省贵阳市"},
    {"5301", "云南省昆明市"},
    {"6101", "陕西省西安市"},
    {"6201", "甘肃省兰州市"},
    {"110101", "北京市东城区"},
    {"110102", "北京市西城区"},
    {"110105", "北京市朝阳区"},
    {"110108", "北京市海淀区"},
    {"310101", "上海市黄浦区"},
    {"310104", "上海市徐汇区"},
    {"310115", "上海市浦东新区"},
    {"440103", "广东省广州市荔湾区"},
    {"440106", "广东省广州市天河区"},
    {"440304", "广东省深圳市福田区"},
    {"440305", "广东省深圳市南山区"},
    {"330106", "浙江省杭州市西湖区"},
    {"320102", "江苏省南京市玄武区"},
    {"510104", "四川省成都市锦江区"},
};

// Tries the six-, four- and two-digit prefixes in that order, scanning the whole table for each,
// and returns the first entry matched. For "440104" no district entry matches, so "4401" gives
// 广东省广州市; for "130202" only "13" matches, giving 河北省. A code whose first two digits are in no
// entry gives an empty view, which ReadIdNumber treats as unreadable.
std::string_view RegionOf(std::string_view code) {
    for (std::size_t length : {6, 4, 2}) {
        const auto found =
            std::find_if(std::begin(kRegions), std::end(kRegions),
                         [&](const auto& entry) { return entry.first == code.substr(0, length); });
        if (found != std::end(kRegions)) {
            // A city or district code only counts under a known province, which it always is here.
            return found->second;
        }
    }
    return {};
}

// Reads decimal digits without checking them; callers pass only substrings that HasIdNumberShape
// has already proven to be digits, at most four, so the value stays small.
int Number(std::string_view digits) {
    int value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
    }
    return value;
}

// Years outside 1900 to 2100 are refused along with impossible days. February gets a 29th day in
// Gregorian leap years, so 2000-02-29 passes while 1900-02-29 fails, because 1900 is divisible by
// 100 but not by 400.
bool IsRealDate(int year, int month, int day) {
    if (year < 1900 || year > 2100 || month < 1 || month > 12 || day < 1) {
        return false;
    }
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// The check character of an 18-character number (ISO 7064 MOD 11-2).
char CheckCharacter(std::string_view first17) {
    // Weights each of the 17 digits, sums the products and indexes kCodes by the sum modulo 11.
    // For 11010519491231002X the products add up to 167, 167 % 11 is 2 and kCodes[2] is 'X', so
    // that number's check character matches.
    static constexpr int kWeights[] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static constexpr char kCodes[] = "10X98765432";
    int sum = 0;
    for (std::size_t i = 0; i < 17; ++i) {
        sum += (first17[i] - '0') * kWeights[i];
    }
    return kCodes[sum % 11];
}

// Replaces the four characters that could end the form's quoted value attribute or open a tag, so
// whatever was typed is echoed back as text. Every other byte, multi-byte UTF-8 included, is
// copied unchanged.
std::string Escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

// What the digits of a well-formed number say, before its region is looked up.
struct IdParts {
    int year = 0;
    int month = 0;
    int day = 0;
    // The digit whose parity gives the sex: index 16 in an 18-character number, index 14 in a
    // 15-character one. ReadIdNumber reads odd as 男.
    char sexDigit = 0;
};

// The parts of a number of the right shape whose birth date is real and (18 characters) whose
// check character is right; none otherwise.
std::optional<IdParts> ReadIdParts(std::string_view number) {
    if (!HasIdNumberShape(number)) {
        return std::nullopt;
    }
    IdParts parts;
    // An 18-character number holds a four-digit year at offset 6, then the month and day. A
    // lowercase final x is raised to X before the comparison, since CheckCharacter only yields the
    // upper-case one.
    if (number.size() == 18) {
        const char last = number[17] == 'x' ? 'X' : number[17];
        if (CheckCharacter(number.substr(0, 17)) != last) {
            return std::nullopt;
        }
        parts.year = Number(number.substr(6, 4));
        parts.month = Number(number.substr(10, 2));
        parts.day = Number(number.substr(12, 2));
        parts.sexDigit = number[16];
    } else {
        parts.year = 1900 + Number(number.substr(6, 2));
        parts.month = Number(number.substr(8, 2));
        parts.day = Number(number.substr(10, 2));
        parts.sexDigit = number[14];
    }
    // The date is checked after extraction for both lengths, so month 13, or day 31 of April,
    // rejects a number even when its check character is right.
    if (!IsRealDate(parts.year, parts.month, parts.day)) {
        return std::nullopt;
    }
    return parts;
}

}  // namespace

// A 15-character text must be all digits. An 18-character one needs digits in its first 17 places
// and a digit, X or x last. Every other length fails.
bool HasIdNumberShape(std::string_view number) {
    if (number.size() == 15) {
        return AllDigits(number);
    }
    return number.size() == 18 && AllDigits(number.substr(0, 17)) &&
           (AllDigits(number.substr(17)) || number[17] == 'X' || number[17] == 'x');
}

bool IsIssuableIdNumber(std::string_view number) {
    return ReadIdParts(number).has_value();
}

// Needs both a readable number and a known region. 11010519491231002X gives 女 (sex digit 2 is
// even), 1949年12月31日 and 北京市朝阳区.
std::optional<IdCardFacts> ReadIdNumber(std::string_view number) {
    const std::optional<IdParts> parts = ReadIdParts(number);
    if (!parts) {
        return std::nullopt;
    }
    const std::string_view place = RegionOf(number.substr(0, 6));
    if (place.empty()) {
        return std::nullopt;
    }
    // IsRealDate has bounded the year to four digits and the month and day to two, so the
    // formatted date has a fixed length well inside the buffer.
    char birth[32];
    std::snprintf(birth, sizeof birth, "%04d年%02d月%02d日", parts->year, parts->month, parts->day);
    return IdCardFacts{(parts->sexDigit - '0') % 2 == 1 ? "男" : "女", birth, std::string(place)};
}

std::string IdCardPageHtml(std::string_view number) {
    std::string page =
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\">"
        "<title>身份证号码查询</title>"
        "<style>td.tdc{text-align:right;color:#666}td.tdc2,td.tdc3{color:#06c}</style>"
        "</head><body><h3>公民身份证号码查询</h3>"
        "<form action=\"index.asp\" method=\"get\"><input type=\"hidden\" name=\"action\" "
        "value=\"idcard\"><input name=\"userid\" size=\"20\" value=\"" +
        Escape(number) + "\"> <input type=\"submit\" name=\"B1\" value=\"查 询\"></form>\n";
    // The form holding the escaped number is written before validation, so the error page still
    // shows what was typed.
    const std::optional<IdCardFacts> facts = ReadIdNumber(number);
    if (!facts) {
        page += "<p>您输入的身份证号码有误，请检查后重新查询。</p></body></html>\n";
        return page;
    }
    // The three value cells, in this order, are the only ones of class "tdc2".
    page +=
        "<table class=\"tdb\">\n"
        "<tr><td class=\"tdc\">身份证号：</td><td class=\"tdc3\">" +
        Escape(number) +
        "</td></tr>\n"
        "<tr><td class=\"tdc\">性&nbsp;&nbsp;&nbsp;&nbsp;别：</td><td class=\"tdc2\">" +
        facts->sex +
        "</td></tr>\n"
        "<tr><td class=\"tdc\">出生日期：</td><td class=\"tdc2\">" +
        facts->birthDate +
        "</td></tr>\n"
        "<tr><td class=\"tdc\">发&nbsp;证&nbsp;地：</td><td class=\"tdc2\">" +
        facts->place + "</td></tr>\n</table></body></html>\n";
    return page;
}

}  // namespace velmora::service
