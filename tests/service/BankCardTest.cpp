// chaxunkaxinxi.php and bdyhk.php: looking a card up by its issuer prefix, and binding the
// withdrawal card.
#include <algorithm>

#include "ServiceFixture.h"
#include "rules/BankCards.h"

namespace velmora::service::testing {
namespace {

// The names the client's bank list offers.
const std::vector<std::string> kClientBanks = {"中国银行", "建设银行", "农业银行", "工商银行",
                                               "邮政储蓄", "交通银行", "招商银行", "民生银行",
                                               "浦发银行", "北京银行", "农商银行", "其他银行"};

// Wraps the two card scripts and returns each whole answer text. LookUp always asks as zhuanye01,
// while Bind takes any user; both use demo1234 as the default login password.
class BankCardTest : public ServiceTest {
protected:
    std::string LookUp(const std::string& number, const std::string& password = "demo1234") {
        return Call("chaxunkaxinxi.php", {"zhuanye01", password, number}).answer.text();
    }
    std::string Bind(const std::string& user, const std::string& number, const std::string& bank,
                     const std::string& remark, const std::string& password = "demo1234") {
        return Call("bdyhk.php", {user, password, number, bank, remark}).answer.text();
    }
};

// Tests the number rule alone, without the service: 12 to 19 digits, the last being a Luhn check
// digit. Twelve zeros pass because their digit sum is 0, while blanks or a letter fail.
TEST(BankCardNumberTest, TwelveToNineteenDigitsWithTheirLuhnCheckDigit) {
    const struct {
        const char* number;
        bool valid;
    } cases[] = {
        {"6217001234567893", true},
        {"6217001234567894", false},
        {"4111111111111111", true},
        {"4111111111111112", false},
        {"000000000000", true},
        {"00000000000", false},  // 11 digits
        {"6222021234567890128", true},
        {"62220212345678901280", false},  // 20 digits
        {"621700123456789X", false},
        {"6217 0012 3456 7893", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsBankCardNumber(c.number), c.valid) << c.number;
    }
}

// A valid number answers "成功", the bank and the card type, joined by "#<>#". Credit cards answer
// only "信用卡", unknown prefixes "暂无记录", and malformed numbers get the number refusal. Unlike
// IsBankCardNumber, the lookup accepts a number typed in groups with blanks.
TEST_F(BankCardTest, LookupAnswersByTheIssuerPrefix) {
    const struct {
        const char* number;
        const char* expected;  // the whole answer
    } cases[] = {
        {"6216611234567890", "成功#<>#中国银行#<>#借记卡 长城电子借记卡"},
        {"6217001234567893", "成功#<>#建设银行#<>#借记卡 龙卡储蓄卡"},
        {"6228481234567894", "成功#<>#农业银行#<>#借记卡 金穗借记卡"},
        {"6222021234567894", "成功#<>#工商银行#<>#借记卡 牡丹灵通卡"},
        {"6217991234567895", "成功#<>#邮政储蓄#<>#借记卡 绿卡通"},
        {"6222621234567891", "成功#<>#交通银行#<>#借记卡 太平洋借记卡"},
        {"6225881234567898", "成功#<>#招商银行#<>#借记卡 一卡通"},
        {"6226221234567896", "成功#<>#民生银行#<>#借记卡 民生借记卡"},
        {"6225211234567898", "成功#<>#浦发银行#<>#借记卡 东方卡"},
        {"6214681234567895", "成功#<>#北京银行#<>#借记卡 京卡"},
        {"6210671234567890", "成功#<>#农商银行#<>#借记卡 农商银行借记卡"},
        {"6229091234567890", "成功#<>#其他银行#<>#借记卡 兴业银行"},
        {"6217 0012 3456 7893", "成功#<>#建设银行#<>#借记卡 龙卡储蓄卡"},  // typed in groups
        {"6225751234567893", "信用卡"},
        {"4367281234567894", "信用卡"},
        {"6253301234567892", "信用卡"},
        {"9999991234567893", "暂无记录"},
        {"6200001234567892", "暂无记录"},
        {"6217001234567894", "不是正确的的银行卡号"},  // wrong check digit
        {"62170012345", "不是正确的的银行卡号"},       // 11 digits
        {"62170012345678901234", "不是正确的的银行卡号"},
        {"621700123456789a", "不是正确的的银行卡号"},
        {"", "不是正确的的银行卡号"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LookUp(c.number), c.expected) << c.number;
    }
    // A wrong password or an unknown user gets "失败", even when the number is valid.
    EXPECT_EQ(LookUp("6217001234567893", "demo12345"), "失败");
    EXPECT_EQ(Call("chaxunkaxinxi.php", {"nobody99", "demo1234", "6217001234567893"}).answer.text(),
              "失败");
}

// Each seeded demo card must look up successfully, and the bank it resolves to must be one of the
// names in kClientBanks.
TEST_F(BankCardTest, TheDemoAccountsCardsAreSavingsCardsOfTheClientsBanks) {
    for (const char* name : {"zhuanye01", "biaozhun01", "qijian01"}) {
        const std::string card = AccountNamed(name).cardNumber;
        const ServerResponse answer = Call("chaxunkaxinxi.php", {name, "demo1234", card}).answer;
        EXPECT_EQ(answer.field(1), "成功") << name << " " << card << ": " << answer.text();
        EXPECT_NE(std::find(kClientBanks.begin(), kClientBanks.end(), answer.field(2)),
                  kClientBanks.end())
            << answer.field(2);
    }
}

// Each bind is read back through a fresh login: field 11 holds the bank, 12 the number, 13 reads
// "1", and 21 holds the remark.
TEST_F(BankCardTest, BindingReplacesTheCardTheLoginCarries) {
    const struct {
        const char* user;
        const char* number;
        const char* bank;
        const char* remark;
        const char* storedNumber;
        const char* storedBank;
        const char* storedRemark;
    } cases[] = {
        {"putong01", "6222021234567894", "工商银行", "北京分行", "6222021234567894", "工商银行",
         "北京分行"},
        // Replacing a bound card; blanks around the bank and remark and inside the number go.
        {"zhuanye01", "6228 4812 3456 7894", " 农业银行 ", " 借记卡 金穗借记卡 ",
         "6228481234567894", "农业银行", "借记卡 金穗借记卡"},
        // A prefix the service does not know: the bank is named by hand.
        {"dingzhi01", "9999991234567893", "其他银行", "华夏银行 成都分行", "9999991234567893",
         "其他银行", "华夏银行 成都分行"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Bind(c.user, c.number, c.bank, c.remark), "成功") << c.user;
        const ServerResponse login = Login(c.user, "demo1234");
        EXPECT_EQ(login.field(11), c.storedBank) << c.user;
        EXPECT_EQ(login.field(12), c.storedNumber) << c.user;
        EXPECT_EQ(login.field(13), "1") << c.user;
        EXPECT_EQ(login.field(21), c.storedRemark) << c.user;
    }
}

TEST_F(BankCardTest, BindingRefusalsKeepTheCard) {
    std::string thirtyOne;
    for (int i = 0; i < 31; ++i) {
        thirtyOne += "支";
    }
    // Each "支" is three bytes in UTF-8, so dropping three bytes leaves thirty characters. The
    // accepted 90-byte remark shows the limit counts characters, not bytes.
    const std::string thirty = thirtyOne.substr(3);  // one character less
    // The last euro case, with nothing after the sign, gets the request-format answer instead of
    // the bank field's own message.
    const struct {
        const char* name;
        std::vector<std::string> fields;  // after the user name
        std::string expected;
    } cases[] = {
        {"wrong login", {"demo12345", "6222021234567894", "工商银行", "北京分行"}, "登录失败"},
        {"wrong check digit",
         {"demo1234", "6222021234567895", "工商银行", "北京分行"},
         "银行卡号不正确,请确认后重新输入"},
        {"too short",
         {"demo1234", "62220212345", "工商银行", "北京分行"},
         "银行卡号不正确,请确认后重新输入"},
        {"empty number",
         {"demo1234", "", "工商银行", "北京分行"},
         "银行卡号不正确,请确认后重新输入"},
        {"a credit card",
         {"demo1234", "6225751234567893", "招商银行", "信用卡"},
         "不能绑定信用卡等特殊卡种为提现银行卡,请使用普通储蓄卡"},
        {"no bank", {"demo1234", "6222021234567894", "", "北京分行"}, "请选择开户银行"},
        {"blank bank", {"demo1234", "6222021234567894", "  ", "北京分行"}, "请选择开户银行"},
        {"no remark", {"demo1234", "6222021234567894", "工商银行", ""}, "请填写银行卡备注"},
        {"blank remark", {"demo1234", "6222021234567894", "工商银行", " \t "}, "请填写银行卡备注"},
        {"bank name too long",
         {"demo1234", "6222021234567894", "中国工商银行股份有限公司北京市分行营业一部", "北京分行"},
         "开户银行名称不能超过20个字"},
        {"remark too long",
         {"demo1234", "6222021234567894", "工商银行", thirtyOne},
         "银行卡备注不能超过30个字"},
        // "€" is one byte, 0x80, in GBK: at the end of a field of the login answer a splitter
        // that pairs it with the next byte would hide the separator behind it.
        {"a euro sign ending the bank before a blank",
         {"demo1234", "6222021234567894", "工商银行€ ", "北京分行"},
         "开户银行名称含有不能使用的字符"},
        {"a euro sign ending the remark before a blank",
         {"demo1234", "6222021234567894", "工商银行", "北京分行€\t"},
         "银行卡备注含有不能使用的字符"},
        {"a euro sign inside the remark",
         {"demo1234", "6222021234567894", "工商银行", "北京€分行"},
         "银行卡备注含有不能使用的字符"},
        {"a euro sign ending the bank",
         {"demo1234", "6222021234567894", "工商银行€", "北京分行"},
         "请求格式错误"},
    };
    // qijian01 is put before each case's fields. Every refusal must leave the card number, bank
    // and remark as they were before the loop.
    const Account before = AccountNamed("qijian01");
    for (const auto& c : cases) {
        std::vector<std::string> fields = c.fields;
        fields.insert(fields.begin(), "qijian01");
        EXPECT_EQ(Call("bdyhk.php", fields).answer.text(), c.expected) << c.name;
    }
    const Account after = AccountNamed("qijian01");
    EXPECT_EQ(after.cardNumber, before.cardNumber);
    EXPECT_EQ(after.bankName, before.bankName);
    EXPECT_EQ(after.cardRemark, before.cardRemark);
    // Thirty characters are still fine.
    EXPECT_EQ(Bind("qijian01", "6222021234567894", "工商银行", thirty), "成功");
}

// dingzhi01 starts without a card, so a withdrawal of 100 is refused. After binding, the same call
// answers "成功" followed by the fields checked, and the first stored withdrawal carries the bound
// card and bank.
TEST_F(BankCardTest, AnAccountWithoutACardCanWithdrawOnceOneIsBound) {
    const auto withdraw = [this] {
        return Call("tixian.php", {"dingzhi01", "demo1234", "pay123456", "100"}).answer.text();
    };
    EXPECT_EQ(withdraw(), "您尚未绑定提现银行卡,请先进行银行卡绑定");
    ASSERT_EQ(Bind("dingzhi01", "6217991234567895", "邮政储蓄", "成都分行"), "成功");
    EXPECT_TRUE(withdraw().starts_with("成功#<>#8200.00#<>#100.00#<>#"));
    const velmora::service::Withdrawal withdrawal =
        store().WithdrawalsOf(AccountNamed("dingzhi01").id).front();
    EXPECT_EQ(withdrawal.cardNumber, "6217991234567895");
    EXPECT_EQ(withdrawal.bankName, "邮政储蓄");
}

}  // namespace
}  // namespace velmora::service::testing
