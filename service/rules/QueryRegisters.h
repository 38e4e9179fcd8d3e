#pragma once

#include <span>
#include <string>
#include <string_view>

namespace velmora::service {

// The registers the paid verification queries are checked against. All of it is invented demo
// data, kept here in one place: every ID number has a right check character and a region the
// ID-card information page knows, so the free lookup and the paid check of a person agree.

// A person: the name the ID number is registered to, and the mobile number and bank card
// registered to that name and ID number.
struct RegisteredPerson {
    std::string_view name;
    std::string_view idNumber;  // 18 characters
    std::string_view mobile;
    std::string_view bankCard;
};
std::span<const RegisteredPerson> RegisteredPeople();

// An enterprise's registration record: one value for each key the client shows, in its order.
// No value contains "," (the client ends a value at the first one), a double quote or the
// field separator.
struct RegisteredEnterprise {
    std::string_view enterpriseName;
    std::string_view frName;  // the legal representative
    std::string_view regNo;   // the 18-character licence number (unified social credit code)
    std::string_view regCap;  // registered capital, in ten thousands
    std::string_view regCapCur;
    std::string_view esDate;
    std::string_view openFrom;
    std::string_view openTo;
    std::string_view enterpriseType;
    std::string_view enterpriseStatus;
    std::string_view cancelDate;
    std::string_view revokeDate;
    std::string_view address;
    std::string_view abuItem;
    std::string_view cbuItem;
    std::string_view operateScope;
    std::string_view industryPhyName;
    std::string_view regOrg;
};
std::span<const RegisteredEnterprise> RegisteredEnterprises();

// Whether the ID number is registered to exactly this name.
bool IsRegisteredIdentity(std::string_view name, std::string_view idNumber);
// Whether the mobile number, or the bank card, is registered to this name and ID number.
bool IsRegisteredMobile(std::string_view name, std::string_view idNumber, std::string_view mobile);
bool IsRegisteredBankCard(std::string_view name, std::string_view idNumber,
                          std::string_view bankCard);

// The enterprise registered under this exact name or licence number (letters in either case);
// none when there is no such enterprise.
const RegisteredEnterprise* FindEnterprise(std::string_view key);

// The record as the query answers it: a JSON-like object whose members are the keys in the
// client's order ("enterpriseName", "frName" … "regOrg"), each value followed by ",", closed by a
// last member naming the source.
std::string EnterpriseRecord(const RegisteredEnterprise& enterprise);

}  // namespace velmora::service
