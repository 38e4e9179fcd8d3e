// bianminchaxun.php: the paid identity, mobile, bank-card and enterprise checks, what each
// answers, what it charges, and what the service keeps of it.
#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include "ServiceFixture.h"
#include "rules/Money.h"
#include "rules/PasswordHash.h"
#include "rules/QueryRegisters.h"
#include "rules/ServiceLevels.h"

namespace velmora::service::testing {
namespace {

// Tests bianminchaxun.php, which takes a user name, the login and payment passwords, a check kind
// and its inputs. It answers 一致 or 不一致, a photo or an enterprise record, and for a charged answer
// it takes kPriceFen from available credit and appends the new available credit. Query and
// AddFunded build the requests and accounts, while Credit and QueriesOf read the store before and
// after each call to see exactly what was charged and recorded. DecodeBase64 and InflatedRows
// unpack the photo as the client would, and the enterprise record is read against kEnterpriseKeys
// and ValuesOf. The last tests inspect the database file and check that concurrent charges stop at
// the available credit.
constexpr const char* kPay = "pay123456";
constexpr std::int64_t kPriceFen = 200;

// Stands for the photo field of an identity match in the tables below.
constexpr const char* kAnyPhoto = "<photo>";

// The client's enterprise keys, in the order it shows them.
const std::vector<std::string> kEnterpriseKeys = {
    "enterpriseName:", "frName:",          "regNo:",   "regCap:",         "regCapCur:",
    "esDate:",         "openFrom:",        "openTo:",  "enterpriseType:", "enterpriseStatus:",
    "cancelDate:",     "revokeDate:",      "address:", "abuItem:",        "cbuItem:",
    "operateScope:",   "industryPhyName:", "regOrg:",
};

// Returns the values in the order of kEnterpriseKeys, so index k pairs each key with its value; a
// key added to one list must go in the other at the same place.
std::vector<std::string_view> ValuesOf(const RegisteredEnterprise& e) {
    return {e.enterpriseName, e.frName,          e.regNo,   e.regCap,         e.regCapCur,
            e.esDate,         e.openFrom,        e.openTo,  e.enterpriseType, e.enterpriseStatus,
            e.cancelDate,     e.revokeDate,      e.address, e.abuItem,        e.cbuItem,
            e.operateScope,   e.industryPhyName, e.regOrg};
}

class VerificationQueryTest : public ServiceTest {
protected:
    // A query as the client sends it: user name, login and payment password, then `fields`.
    ServerResponse Query(const std::string& user, std::vector<std::string> fields) {
        // Puts the login password and kPay ahead of the kind and inputs, so every account queried
        // this way must use both.
        fields.insert(fields.begin(), {user, "demo1234", kPay});
        return Call("bianminchaxun.php", fields).answer;
    }

    // An account holding `creditFen` available credit.
    void AddFunded(const std::string& name, std::int64_t creditFen) {
        // Funds stay at their default, so only creditFen decides what these accounts can pay.
        Account account;
        account.name = name;
        account.passwordHash = HashSecret("demo1234");
        account.paymentHash = HashSecret(kPay);
        account.realName = "测试用户";
        account.mobile = "13700001111";
        account.level = std::string(ProfessionalLevel);
        account.creditFen = creditFen;
        account.registeredOn = "2024-01-01";
        ASSERT_TRUE(store().InsertAccount(account));
    }

    // Dereferences the lookup directly, so the account must exist.
    std::int64_t Credit(const std::string& name) { return store().FindAccount(name)->creditFen; }

    std::vector<QueryRecord> QueriesOf(const std::string& name) {
        return store().QueriesOf(store().FindAccount(name)->id);
    }
};

// The photo field with its escapes removed, as the client reads it.
std::string Unescaped(std::string text) {
    // Removes every backslash, not only those before '/'. ThePhotoIsAPortraitPicture backs this by
    // checking that the escapes number exactly the slashes.
    std::erase(text, '\\');
    return text;
}

// Standard Base64; empty for anything else.
std::string DecodeBase64(const std::string& text) {
    // Rejects empty text, a length that is not a multiple of 4, or any character outside the
    // Base64 alphabet and '=' before decoding.
    if (text.empty() || text.size() % 4 != 0 ||
        text.find_first_not_of(
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=") !=
            std::string::npos) {
        return {};
    }
    // EVP_DecodeBlock writes 3 bytes for every 4 characters, padding included.
    std::string bytes(text.size() / 4 * 3, '\0');
    const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                       reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<int>(text.size()));
    if (length < 0) {
        return {};
    }
    // The trailing '=' count is the number of zero bytes left at the end. For "AB==",
    // find_last_not_of gives 1, so padding is 4 − 1 − 1 = 2, and the 3 decoded bytes shrink to 1.
    const std::size_t padding = text.size() - text.find_last_not_of('=') - 1;
    bytes.resize(static_cast<std::size_t>(length) - padding);
    return bytes;
}

// The pixel rows of an 8-bit RGB PNG without interlace, inflated from its IDAT chunks (one filter
// byte and width × 3 bytes a row); empty when the bytes are not such a picture.
std::string InflatedRows(const std::string& png) {
    const auto [width, height] = PngSize(png);
    // Byte 24 is the IHDR bit depth and byte 25 the colour type, 2 meaning RGB. They come after
    // the 8-byte signature, the chunk length and type, and the 4-byte width and height. A width of
    // 0 from PngSize counts as no picture.
    if (width == 0 || png[24] != 8 || png[25] != 2) {
        return {};
    }
    std::string compressed;
    // Walks chunk by chunk from just after the signature. Each chunk is a big-endian length, a
    // 4-byte type, the data and a 4-byte CRC, so 12 + length bytes in all. The IDAT data are
    // joined because together they form one zlib stream.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        std::uint32_t length = 0;
        for (int i = 0; i < 4; ++i) {
            length = length * 256 + static_cast<unsigned char>(png[at + i]);
        }
        if (png.compare(at + 4, 4, "IDAT") == 0) {
            compressed += png.substr(at + 8, length);
        }
        at += 12 + length;
    }
    // For 96 × 118 pixels this is (96 × 3 + 1) × 118 = 34102 bytes.
    const std::size_t expected = static_cast<std::size_t>(width * 3 + 1) * height;
    // One byte more than expected, so a stream that inflates to more than the rows either fails to
    // fit or returns a size the caller rejects.
    std::string rows(expected + 1, '\0');
    uLongf size = static_cast<uLongf>(rows.size());
    if (uncompress(reinterpret_cast<Bytef*>(rows.data()), &size,
                   reinterpret_cast<const Bytef*>(compressed.data()),
                   static_cast<uLong>(compressed.size())) != Z_OK) {
        return {};
    }
    rows.resize(size);
    return rows;
}

TEST_F(VerificationQueryTest, EachKindAnswersAndChargesOnlyWhatItShould) {
    // Accepted inputs include spaces around a name, a final x in either case, spaces inside mobile
    // and card numbers, and a lowercase registration number. A 15-digit ID is checked, not
    // refused. Identity mismatches and unknown IDs are free, while mobile and bank mismatches are
    // still charged.
    const struct {
        std::vector<std::string> fields;    // kind and inputs
        std::vector<std::string> expected;  // the answer, without the available credit
        bool charged;                       // then followed by the new available credit
    } cases[] = {
        // Identity: a registered pair costs the price and brings the photo; the rest is free.
        {{"身份证查询", "李明华", "110105198506120034"}, {"一致", kAnyPhoto}, true},
        {{"身份证查询", " 王秀英 ", "440304199211030045"}, {"一致", kAnyPhoto}, true},
        {{"身份证查询", "陈建国", "31011519780228539x"}, {"一致", kAnyPhoto}, true},
        {{"身份证查询", "王秀英", "110105198506120034"}, {"不一致"}, false},
        {{"身份证查询", "李明华", "110105199003071239"}, {"不一致"}, false},
        {{"身份证查询", "李明华", "440304900307891"}, {"不一致"}, false},
        {{"身份证查询", "李明华", "110105198506120035"}, {"无此身份证号码"}, false},
        {{"身份证查询", "李明华", "110105198502300038"}, {"无此身份证号码"}, false},
        {{"身份证查询", "李明华", "110105850230003"}, {"无此身份证号码"}, false},
        // Mobile and bank card: every answered check costs the price.
        {{"手机号查询", "李明华", "110105198506120034", "13911112222"}, {"一致"}, true},
        {{"手机号查询", "李明华", "110105198506120034", "139 1111 2222"}, {"一致"}, true},
        {{"手机号查询", "陈建国", "31011519780228539X", "13333334444"}, {"一致"}, true},
        {{"手机号查询", "李明华", "110105198506120034", "13911112223"}, {"不一致"}, true},
        {{"手机号查询", "王秀英", "110105198506120034", "13911112222"}, {"不一致"}, true},
        {{"手机号查询", "李明华", "110105199003071239", "13911112222"}, {"不一致"}, true},
        {{"银行卡查询", "王秀英", "440304199211030045", "6217001234567891"}, {"一致"}, true},
        {{"银行卡查询", "李明华", "110105198506120034", "6222 0212 3456 7890 128"}, {"一致"}, true},
        {{"银行卡查询", "王秀英", "440304199211030045", "6222021234567890128"}, {"不一致"}, true},
        {{"银行卡查询", "王秀英", "440304900307891", "6217001234567891"}, {"不一致"}, true},
        // Enterprise: a record on file costs the price; none is refused free of charge.
        {{"企业工商查询", "深圳市维尔莫拉科技有限公司"},
         {EnterpriseRecord(RegisteredEnterprises()[0])},
         true},
        {{"企业工商查询", "91330106ma2h4q7n3f"},
         {EnterpriseRecord(RegisteredEnterprises()[1])},
         true},
        {{"企业工商查询", "深圳市维尔莫拉科技"}, {"查询失败", "20107"}, false},
        {{"企业工商查询", "91440300MA5F3W8K10"}, {"查询失败", "20107"}, false},
    };
    // Each case is measured against the credit and record count read just before it, so the cases
    // can share qijian01's running balance.
    for (const auto& c : cases) {
        const std::string name = c.fields[0] + " " + c.fields[1] + " " + c.fields.back();
        const std::int64_t before = Credit("qijian01");
        const std::size_t queriesBefore = QueriesOf("qijian01").size();
        const ServerResponse answer = Query("qijian01", c.fields);
        const std::int64_t after = Credit("qijian01");

        // A charged answer takes exactly 200 fen; a free one takes nothing.
        EXPECT_EQ(after, before - (c.charged ? kPriceFen : 0)) << name;
        std::vector<std::string> expected = c.expected;
        if (c.charged) {
            // The appended credit is formatted from the balance read back from the store, so the
            // answer and the store must agree.
            expected.push_back(FormatFen(after));
        }
        ASSERT_EQ(answer.fieldCount(), expected.size()) << name << ": " << answer.text();
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // The photo is not compared byte for byte: more than 200 characters counts as present.
            // Answer fields are numbered from 1, hence i + 1.
            if (expected[i] == kAnyPhoto) {
                EXPECT_GT(answer.field(i + 1).size(), 200u) << name;
            } else {
                EXPECT_EQ(answer.field(i + 1), expected[i]) << name << " field " << i + 1;
            }
        }
        const std::vector<QueryRecord> queries = QueriesOf("qijian01");
        // A record is kept only for a charged answer, and it carries the kind as sent and the
        // price.
        ASSERT_EQ(queries.size(), queriesBefore + (c.charged ? 1 : 0)) << name;
        if (c.charged) {
            EXPECT_EQ(queries.back().kind, c.fields[0]) << name;
            EXPECT_EQ(queries.back().priceFen, kPriceFen) << name;
        }
    }
}

TEST_F(VerificationQueryTest, ThePhotoIsAPortraitPicture) {
    std::set<std::string> photos;
    for (const RegisteredPerson& person : RegisteredPeople()) {
        const ServerResponse answer = Query(
            "biaozhun01", {"身份证查询", std::string(person.name), std::string(person.idNumber)});
        ASSERT_EQ(answer.field(1), "一致") << person.name;
        const std::string escaped = answer.field(2);
        // Every "/" travels escaped; there is nothing else to escape.
        for (std::size_t at = escaped.find('/'); at != std::string::npos;
             at = escaped.find('/', at + 1)) {
            EXPECT_TRUE(at > 0 && escaped[at - 1] == '\\') << person.name << " at " << at;
        }
        // Removing backslashes must shorten the text by exactly the number of slashes, so no
        // backslash appears anywhere except before '/'.
        EXPECT_EQ(escaped.size() - Unescaped(escaped).size(),
                  static_cast<std::size_t>(std::count(escaped.begin(), escaped.end(), '/')));

        const std::string png = DecodeBase64(Unescaped(escaped));
        ASSERT_FALSE(png.empty()) << person.name << " is not Base64";
        EXPECT_EQ(PngSize(png), std::make_pair(96, 118)) << person.name;
        const std::string rows = InflatedRows(png);
        // A 96 × 118 RGB picture inflates to 289 bytes a row, 34102 in all.
        ASSERT_EQ(rows.size(), (96u * 3 + 1) * 118) << person.name;
        // A drawn portrait, not a flat fill: background, skin, hair and clothes at least.
        std::set<std::string> colours;
        for (std::size_t row = 0; row < 118; ++row) {
            for (std::size_t x = 0; x < 96; ++x) {
                // A row starts at row × 289, and its first byte is the filter byte, so pixel x
                // sits at 1 + 3x within the row.
                colours.insert(rows.substr(row * (96 * 3 + 1) + 1 + x * 3, 3));
            }
        }
        EXPECT_GE(colours.size(), 4u) << person.name;
        // Collected across people; the final count shows that no two people share a picture.
        photos.insert(png);
        // The same person always has the same photo.
        EXPECT_EQ(Query("biaozhun01",
                        {"身份证查询", std::string(person.name), std::string(person.idNumber)})
                      .field(2),
                  escaped);
    }
    EXPECT_EQ(photos.size(), RegisteredPeople().size());
}

TEST_F(VerificationQueryTest, TheEnterpriseRecordCarriesEveryKeyInOrder) {
    for (const RegisteredEnterprise& enterprise : RegisteredEnterprises()) {
        const std::string byName =
            Query("dingzhi01", {"企业工商查询", std::string(enterprise.enterpriseName)}).field(1);
        const std::string byNumber =
            Query("dingzhi01", {"企业工商查询", std::string(enterprise.regNo)}).field(1);
        // Looking up by name and by registration number must give the same record.
        EXPECT_EQ(byName, byNumber);

        // Read as the client reads it: quotes removed, each value up to the next ",".
        std::string record = byName;
        std::erase(record, '"');
        const std::vector<std::string_view> values = ValuesOf(enterprise);
        std::size_t previous = 0;
        for (std::size_t k = 0; k < kEnterpriseKeys.size(); ++k) {
            const std::size_t at = record.find(kEnterpriseKeys[k]);
            ASSERT_NE(at, std::string::npos)
                << enterprise.enterpriseName << " " << kEnterpriseKeys[k];
            // Each key must appear after the one before it, in the client's order.
            EXPECT_TRUE(k == 0 || at > previous) << kEnterpriseKeys[k] << " out of order";
            previous = at;
            EXPECT_EQ(TextBetween(record, kEnterpriseKeys[k], ","), values[k])
                << enterprise.enterpriseName << " " << kEnterpriseKeys[k];
        }
        EXPECT_EQ(TextBetween(record, "enterpriseName:", ","), enterprise.enterpriseName);
        // regOrg, the last key, must still carry a value.
        EXPECT_FALSE(TextBetween(record, "regOrg:", ",").empty());
    }
}

TEST_F(VerificationQueryTest, RefusalsChargeNothing) {
    const std::string id = "110105198506120034";
    // Login failure gives 登录失败. A wrong payment password, including the login password sent in its
    // place, gives 失败. An unknown kind gives 参数错误, and a wrong number of inputs gives 请求格式错误. The
    // 查询失败 codes name the input at fault: 20101 the name, 20102 the ID format, 20103 the mobile,
    // 20104 the card, 20105 the enterprise key. 20106 is an ID never issued, used in a mobile or
    // bank check, where the identity check would instead answer 无此身份证号码.
    const struct {
        const char* name;
        std::vector<std::string> fields;  // everything after the user name
        const char* expected;
    } cases[] = {
        {"wrong login password", {"demo12345", kPay, "身份证查询", "李明华", id}, "登录失败"},
        {"wrong payment password", {"demo1234", "pay1234567", "身份证查询", "李明华", id}, "失败"},
        {"login password as payment password",
         {"demo1234", "demo1234", "企业工商查询", "上海明川贸易有限公司"},
         "失败"},
        {"unknown kind", {"demo1234", kPay, "护照查询", "李明华", id}, "参数错误"},
        {"empty name", {"demo1234", kPay, "身份证查询", "", id}, "查询失败#<>#20101"},
        {"blank name",
         {"demo1234", kPay, "手机号查询", "  ", id, "13911112222"},
         "查询失败#<>#20101"},
        {"ID of 17 digits",
         {"demo1234", kPay, "身份证查询", "李明华", id.substr(0, 17)},
         "查询失败#<>#20102"},
        {"ID of 19 digits",
         {"demo1234", kPay, "身份证查询", "李明华", id + "1"},
         "查询失败#<>#20102"},
        {"ID with a letter inside",
         {"demo1234", kPay, "银行卡查询", "李明华", "11010519850612A034", "6217001234567891"},
         "查询失败#<>#20102"},
        {"X ending a 15-character ID",
         {"demo1234", kPay, "身份证查询", "李明华", "44030490030789X"},
         "查询失败#<>#20102"},
        {"mobile of 10 digits",
         {"demo1234", kPay, "手机号查询", "李明华", id, "1391111222"},
         "查询失败#<>#20103"},
        {"mobile with a letter",
         {"demo1234", kPay, "手机号查询", "李明华", id, "1391111222a"},
         "查询失败#<>#20103"},
        {"card of 11 digits",
         {"demo1234", kPay, "银行卡查询", "李明华", id, "62170012345"},
         "查询失败#<>#20104"},
        {"card of 20 digits",
         {"demo1234", kPay, "银行卡查询", "李明华", id, "62170012345678912345"},
         "查询失败#<>#20104"},
        {"card with a letter",
         {"demo1234", kPay, "银行卡查询", "李明华", id, "621700123456789X"},
         "查询失败#<>#20104"},
        {"empty enterprise", {"demo1234", kPay, "企业工商查询", " "}, "查询失败#<>#20105"},
        {"mobile check of an ID never issued",
         {"demo1234", kPay, "手机号查询", "李明华", "110105198506120035", "13911112222"},
         "查询失败#<>#20106"},
        {"bank check of an ID never issued",
         {"demo1234", kPay, "银行卡查询", "李明华", "110105850230003", "6217001234567891"},
         "查询失败#<>#20106"},
        // Counts the registry takes, but not for this kind; and counts it never takes.
        {"identity with a third input",
         {"demo1234", kPay, "身份证查询", "李明华", id, "13911112222"},
         "请求格式错误"},
        {"identity without its ID", {"demo1234", kPay, "身份证查询", "李明华"}, "请求格式错误"},
        {"mobile without its number",
         {"demo1234", kPay, "手机号查询", "李明华", id},
         "请求格式错误"},
        {"bank without its card", {"demo1234", kPay, "银行卡查询", "李明华", id}, "请求格式错误"},
        {"enterprise with two keys",
         {"demo1234", kPay, "企业工商查询", "上海明川贸易有限公司", "x"},
         "请求格式错误"},
        {"no inputs", {"demo1234", kPay, "企业工商查询"}, "请求格式错误"},
        {"four inputs",
         {"demo1234", kPay, "银行卡查询", "李明华", id, "6217001234567891", "x"},
         "请求格式错误"},
    };
    const std::int64_t before = Credit("biaozhun01");
    for (const auto& c : cases) {
        std::vector<std::string> fields = c.fields;
        // The table holds everything after the user name, both passwords included, so biaozhun01
        // is put in front here instead of going through Query.
        fields.insert(fields.begin(), "biaozhun01");
        EXPECT_EQ(Call("bianminchaxun.php", fields).answer.text(), c.expected) << c.name;
    }
    // Checked once after every case: no refusal may charge or leave a record.
    EXPECT_EQ(Credit("biaozhun01"), before);
    EXPECT_TRUE(QueriesOf("biaozhun01").empty());
}

TEST_F(VerificationQueryTest, AvailableCreditMustCoverThePrice) {
    AddFunded("exact002", kPriceFen);
    AddFunded("short002", kPriceFen - 1);
    const std::vector<std::string> check = {"手机号查询", "李明华", "110105198506120034",
                                            "13911112222"};
    // 200 fen covers exactly one check and leaves 0.00, so the second check finds too little.
    EXPECT_EQ(Query("exact002", check).text(), "一致#<>#0.00");
    EXPECT_EQ(Query("exact002", check).text(), "信用点账户余额不足");
    EXPECT_EQ(Query("short002", check).text(), "信用点账户余额不足");
    // An account that could not pay is refused even where the answer would have been free.
    EXPECT_EQ(Query("short002", {"身份证查询", "李明华", "110105199003071239"}).text(),
              "信用点账户余额不足");
    // putong01 is expected to hold less than the price, so even an enterprise lookup is refused.
    EXPECT_EQ(Query("putong01", {"企业工商查询", "上海明川贸易有限公司"}).text(),
              "信用点账户余额不足");
    EXPECT_EQ(Credit("exact002"), 0);
    EXPECT_EQ(Credit("short002"), kPriceFen - 1);
    // Only the one paid check is recorded.
    EXPECT_EQ(QueriesOf("exact002").size(), 1u);
    EXPECT_TRUE(QueriesOf("short002").empty());
}

// The service keeps who asked which kind of check, when and at what price, with the inputs
// masked; the database holds no result and no whole input.
TEST_F(VerificationQueryTest, TheStoredQueryKeepsNoResult) {
    // A separate service on its own database file, named with a random token, so the file can be
    // read once that service is gone.
    const std::filesystem::path database =
        std::filesystem::temp_directory_path() / ("velmora-queries-" + RandomToken() + ".db");
    ServiceOptions options = TestOptions();
    options.database = database.string();
    std::string photo;
    const RegisteredEnterprise& enterprise = RegisteredEnterprises()[0];
    {
        // Lives in this block so it is stopped and destroyed before its files are read.
        Service file(options, console_);
        std::string error;
        ASSERT_TRUE(file.Start(error)) << error;
        const std::string url = "http://127.0.0.1:" + std::to_string(file.port()) + "/";
        // Taken before the first query, so it bounds every record's stamp from below.
        const std::int64_t asked = file.clock().now();
        auto query = [&](std::vector<std::string> fields) {
            fields.insert(fields.begin(), {"zhuanye01", "demo1234", kPay});
            return CallServerScript(transport_, url, "bianminchaxun.php", fields).answer;
        };
        const ServerResponse identity = query({"身份证查询", "李明华", "110105198506120034"});
        ASSERT_EQ(identity.field(1), "一致");
        photo = Unescaped(identity.field(2));
        ASSERT_EQ(query({"手机号查询", "李明华", "110105198506120034", "13911112222"}).field(1),
                  "一致");
        ASSERT_EQ(
            query({"银行卡查询", "王秀英", "440304199211030045", "6217001234567891"}).field(1),
            "一致");
        // Two fields: the record and the new credit.
        ASSERT_EQ(query({"企业工商查询", std::string(enterprise.enterpriseName)}).fieldCount(), 2u);

        const std::vector<QueryRecord> queries =
            file.store().QueriesOf(file.store().FindAccount("zhuanye01")->id);
        // Names keep the first character, followed by "**". The 18-character ID keeps its first 6
        // and last 4 with 8 stars, and the mobile its first 3 and last 4. The 16-digit card keeps
        // 6 and 4 around 6 stars, and the 13-character enterprise name 2 and 2 around 9 stars.
        // Identity keeps no detail, and the enterprise check keeps no person.
        const struct {
            const char* kind;
            const char* personName;
            const char* idNumber;
            const char* detail;
        } expected[] = {
            {"身份证查询", "李**", "110105********0034", ""},
            {"手机号查询", "李**", "110105********0034", "139****2222"},
            {"银行卡查询", "王**", "440304********0045", "621700******7891"},
            {"企业工商查询", "", "", "深圳*********公司"},
        };
        ASSERT_EQ(queries.size(), std::size(expected));
        std::set<std::string> numbers;
        for (std::size_t i = 0; i < queries.size(); ++i) {
            EXPECT_EQ(queries[i].kind, expected[i].kind);
            EXPECT_EQ(queries[i].personName, expected[i].personName) << expected[i].kind;
            EXPECT_EQ(queries[i].idNumber, expected[i].idNumber) << expected[i].kind;
            EXPECT_EQ(queries[i].detail, expected[i].detail) << expected[i].kind;
            EXPECT_EQ(queries[i].priceFen, kPriceFen);
            // Stamped when it was asked (the clock may tick between the queries).
            EXPECT_GE(queries[i].at, asked);
            EXPECT_LE(queries[i].at, file.clock().now());
            EXPECT_EQ(queries[i].number.size(), 16u);
            numbers.insert(queries[i].number);
        }
        // Every record number must be distinct.
        EXPECT_EQ(numbers.size(), queries.size());
        file.Stop();
    }
    std::string bytes;
    // The database file and the write-ahead log beside it are read together, since recent rows may
    // still sit only in the log.
    for (const char* suffix : {"", "-wal"}) {
        std::ifstream in(database.string() + suffix, std::ios::binary);
        bytes += std::string(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_FALSE(bytes.empty());
    // None of these may appear anywhere in those bytes: the result, the start of the photo, the
    // enterprise details, or any whole input.
    for (const std::string& secret :
         {std::string("一致"), photo.substr(0, 48), std::string(enterprise.address),
          std::string(enterprise.cbuItem), std::string("110105198506120034"),
          std::string("13911112222"), std::string("6217001234567891"), std::string("李明华")}) {
        EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
    }
    std::error_code ignored;
    // Removes the database and the two files that may sit beside it; a missing file is ignored.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(database.string() + suffix, ignored);
    }
}

TEST_F(VerificationQueryTest, TwentyConcurrentChecksNeverOverdraw) {
    constexpr int kChecks = 20;
    // Enough credit for exactly ten checks at 200 fen.
    AddFunded("crowd002", 10 * kPriceFen);
    std::vector<ServerResponse> answers(kChecks);
    std::vector<std::thread> clients;
    for (int i = 0; i < kChecks; ++i) {
        // Every client sends the same matching bank check, which is charged, each on its own
        // transport.
        clients.emplace_back([this, i, &answers] {
            CurlTransport transport;
            answers[i] = CallServerScript(transport, scriptUrl(""), "bianminchaxun.php",
                                          {"crowd002", "demo1234", kPay, "银行卡查询", "王秀英",
                                           "440304199211030045", "6217001234567891"})
                             .answer;
        });
    }
    for (std::thread& client : clients) {
        client.join();
    }
    std::vector<std::int64_t> availableSeen;
    for (const ServerResponse& answer : answers) {
        if (answer.field(1) == "一致") {
            // A 一致 answer carries the remaining credit in field 2.
            availableSeen.push_back(*ParseYuan(answer.field(2)));
        } else {
            EXPECT_EQ(answer.text(), "信用点账户余额不足");
        }
    }
    // Exactly what the credit covered, each answer one price further down.
    ASSERT_EQ(availableSeen.size(), 10u);
    // Sorted, the balances seen must run 0, 200, … 1800. Each charge saw its own balance, none
    // twice and none below zero.
    std::sort(availableSeen.begin(), availableSeen.end());
    for (std::size_t k = 0; k < availableSeen.size(); ++k) {
        EXPECT_EQ(availableSeen[k], static_cast<std::int64_t>(k) * kPriceFen);
    }
    EXPECT_EQ(Credit("crowd002"), 0);
    EXPECT_EQ(QueriesOf("crowd002").size(), 10u);
}

}  // namespace
}  // namespace velmora::service::testing
