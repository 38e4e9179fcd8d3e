/*
 * Holds the person and enterprise registers as constant arrays and answers each query by a linear
 * search over them. The identity, mobile and bank-card checks all go through one name-and-ID
 * match, so a mobile or card is accepted only when that pair matches too. Enterprises are found by
 * exact name or by licence number ignoring ASCII letter case, and the record builder turns a found
 * enterprise into the query's answer text. Nothing changes after start, so the functions need no
 * call order.
 */
#include "rules/QueryRegisters.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace velmora::service {
namespace {

// Each entry follows RegisteredPerson's member order (name, ID number, mobile, bank card), and
// every field is compared byte for byte.
constexpr RegisteredPerson kPeople[] = {
    {"李明华", "110105198506120034", "13911112222", "6222021234567890128"},
    {"王秀英", "440304199211030045", "18622223333", "6217001234567891"},
    {"陈建国", "31011519780228539X", "13333334444", "6228480012345678907"},
};

// Each initializer gives the 18 members in RegisteredEnterprise's order; an empty value goes into
// the record as an empty string.
constexpr RegisteredEnterprise kEnterprises[] = {
    {"深圳市维尔莫拉科技有限公司", "陈静", "91440300MA5F3W8K1W", "1000", "人民币", "2016-04-18",
     "2016-04-18", "长期", "有限责任公司", "存续", "", "",
     "深圳市南山区粤海街道科技园路88号维尔莫拉大厦12层", "",
     "计算机软件开发；网络技术服务；便民缴费代理服务",
     "计算机软件开发、网络技术服务、便民缴费代理服务。", "软件和信息技术服务业",
     "深圳市市场监督管理局"},
    {"杭州青禾便民服务有限公司", "王秀英", "91330106MA2H4Q7N3F", "200", "人民币", "2019-09-02",
     "2019-09-02", "2049-09-01", "有限责任公司(自然人独资)", "存续", "", "",
     "浙江省杭州市西湖区文三路120号3幢201室", "预包装食品销售",
     "日用百货销售；代收水电燃气费；票务代理", "日用百货销售、代收水电燃气费、票务代理。", "零售业",
     "杭州市西湖区市场监督管理局"},
    {"上海明川贸易有限公司", "陈建国", "91310115MA1K2C6R91", "50", "人民币", "2012-06-25",
     "2012-06-25", "2032-06-24", "有限责任公司", "注销", "2021-11-30", "",
     "上海市浦东新区张杨路500号15楼", "", "五金交电、日用百货的批发与零售",
     "五金交电、日用百货的批发与零售。", "批发业", "上海市浦东新区市场监督管理局"},
};

// Only the first entry whose name and ID number both equal the arguments exactly is returned, so
// an ID typed with a lowercase final "x" does not match one stored with "X".
const RegisteredPerson* FindPerson(std::string_view name, std::string_view idNumber) {
    const auto found = std::find_if(
        std::begin(kPeople), std::end(kPeople),
        [&](const RegisteredPerson& p) { return p.name == name && p.idNumber == idNumber; });
    return found != std::end(kPeople) ? found : nullptr;
}

// Only a–z change, so bytes of multibyte UTF-8 characters pass through untouched.
char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Lengths must agree first; then "91440300ma5f3w8k1w" matches the stored "91440300MA5F3W8K1W"
// because each pair of bytes is compared after Upper.
bool SameLicence(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Upper(x) == Upper(y); });
}

}  // namespace

std::span<const RegisteredPerson> RegisteredPeople() {
    return kPeople;
}

std::span<const RegisteredEnterprise> RegisteredEnterprises() {
    return kEnterprises;
}

bool IsRegisteredIdentity(std::string_view name, std::string_view idNumber) {
    return FindPerson(name, idNumber) != nullptr;
}

bool IsRegisteredMobile(std::string_view name, std::string_view idNumber, std::string_view mobile) {
    const RegisteredPerson* person = FindPerson(name, idNumber);
    // The mobile must be byte-equal, so one typed with spaces or a country prefix fails.
    return person != nullptr && person->mobile == mobile;
}

bool IsRegisteredBankCard(std::string_view name, std::string_view idNumber,
                          std::string_view bankCard) {
    const RegisteredPerson* person = FindPerson(name, idNumber);
    return person != nullptr && person->bankCard == bankCard;
}

const RegisteredEnterprise* FindEnterprise(std::string_view key) {
    const auto found = std::find_if(std::begin(kEnterprises), std::end(kEnterprises),
                                    [&](const RegisteredEnterprise& e) {
                                        // The name must match exactly; only the licence number
                                        // ignores case, and the first enterprise matching either
                                        // wins.
                                        return e.enterpriseName == key || SameLicence(e.regNo, key);
                                    });
    return found != std::end(kEnterprises) ? found : nullptr;
}

std::string EnterpriseRecord(const RegisteredEnterprise& e) {
    // This order is the order of the fields the client reads, so moving an entry shifts every
    // field after it.
    const std::pair<std::string_view, std::string_view> members[] = {
        {"enterpriseName", e.enterpriseName},
        {"frName", e.frName},
        {"regNo", e.regNo},
        {"regCap", e.regCap},
        {"regCapCur", e.regCapCur},
        {"esDate", e.esDate},
        {"openFrom", e.openFrom},
        {"openTo", e.openTo},
        {"enterpriseType", e.enterpriseType},
        {"enterpriseStatus", e.enterpriseStatus},
        {"cancelDate", e.cancelDate},
        {"revokeDate", e.revokeDate},
        {"address", e.address},
        {"abuItem", e.abuItem},
        {"cbuItem", e.cbuItem},
        {"operateScope", e.operateScope},
        {"industryPhyName", e.industryPhyName},
        {"regOrg", e.regOrg},
    };
    std::string record = "{";
    for (const auto& [key, value] : members) {
        // Values go in without escaping, which rests on the header's rule that none contains a
        // double quote or ",".
        record += "\"" + std::string(key) + "\":\"" + std::string(value) + "\",";
    }
    // A last member, so that the last key's value is followed by "," like every other.
    record += "\"dataSource\":\"企业信用信息登记系统\"}";
    return record;
}

}  // namespace velmora::service
