#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora::service {

// What an ID number itself says: the sex digit, the birth date and the issuing region.
struct IdCardFacts {
    std::string sex;        // "男" or "女"
    std::string birthDate;  // "1990年03月07日"
    std::string place;      // "北京市东城区"
};

// Whether the text has the shape of an ID number: 15 digits, or 17 digits and a final digit or
// "X" ("x" counts as "X").
bool HasIdNumberShape(std::string_view number);

// Whether an ID number could have been issued at all: it has the shape, its birth date is a real
// date and (18 characters) its check character (ISO 7064 MOD 11-2) is right. The region is not
// looked at.
bool IsIssuableIdNumber(std::string_view number);

// Reads a 15- or 18-character ID number (final "x" or "X" allowed); none when its region code is
// unknown, its birth date is not a real date, or (18 characters) its check character is wrong.
std::optional<IdCardFacts> ReadIdNumber(std::string_view number);

// The ID-card information page ("idsearch/index.asp?action=idcard&userid="), UTF-8 (served as
// GBK). A valid number gives a result table whose three value cells (sex, birth date, issuing
// place) carry the class "tdc2"; an invalid one gives a page without them.
std::string IdCardPageHtml(std::string_view number);

}  // namespace velmora::service
