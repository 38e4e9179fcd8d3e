// The parts of the verification checks that need no window: reading the outside ID-card page,
// the checks' fields, the result texts and the photo.
#include <gtest/gtest.h>

#include "payment/PaidOrder.h"
#include "protocol/Gbk.h"
#include "queries/IdCardPageScrape.h"
#include "queries/VerificationResults.h"
#include "shell/Endpoints.h"

namespace velmora {
namespace {

// A page as the outside service writes it, in GBK.
std::string Page(const std::string& utf8) {
    return Utf8ToGbk("<html><body><table>" + utf8 + "</table></body></html>");
}

const std::string kSexCell = "<tr><td>性别：</td><td class=\"tdc2\">男</td></tr>";
const std::string kBirthCell = "<tr><td>出生：</td><td class=\"tdc2\">1990年01月02日</td></tr>";
const std::string kPlaceCell =
    "<tr><td>发&nbsp;证&nbsp;地：</td><td class=\"tdc2\">北京市朝阳区</td></tr>";

TEST(VerificationRulesTest, TheIdCardPageIsReadFromItsThreeValueCells) {
    const struct {
        const char* name;
        std::string page;
        bool found;
        const char* sex;
        const char* birthDate;
        const char* place;
    } cases[] = {
        {"three cells", Page(kSexCell + kBirthCell + kPlaceCell), true, "男", "1990年01月02",
         "北京市朝阳区"},
        {"two cells", Page(kSexCell + kBirthCell), false, "", "", ""},
        {"four cells", Page(kSexCell + kBirthCell + kPlaceCell + kSexCell), false, "", "", ""},
        {"no birth date", Page(kSexCell + "<td class=\"tdc2\">不详</td>" + kPlaceCell), true, "男",
         "", "北京市朝阳区"},
        {"no issuing place",
         Page(kSexCell + kBirthCell + "<td>签发：</td><td class=\"tdc2\">北京</td>"), true, "男",
         "1990年01月02", ""},
        // 50 bytes end in the middle of a character: the half is dropped.
        {"an issuing place longer than the 50 bytes read",
         Page(kSexCell + kBirthCell +
              "<tr><td>发&nbsp;证&nbsp;地：</td><td class=\"tdc2\">"
              "1新疆维吾尔自治区乌鲁木齐市天山区人民路某某街道办事处附近</td></tr>"),
         true, "男", "1990年01月02", "1新疆维吾尔自治区乌鲁木齐市天山区人民路某某街道办"},
        {"an empty page", "", false, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<IdCardBasics> basics = ScrapeIdCardPage(c.page);
        ASSERT_EQ(basics.has_value(), c.found);
        if (c.found) {
            EXPECT_EQ(basics->sex, QString::fromUtf8(c.sex));
            EXPECT_EQ(basics->birthDate, QString::fromUtf8(c.birthDate));
            EXPECT_EQ(basics->issuingPlace, QString::fromUtf8(c.place));
        }
    }
}

TEST(VerificationRulesTest, BytesThatAreNotGbkGiveEmptyValuesNotGarbage) {
    std::string page = Page(kSexCell + kBirthCell + kPlaceCell);
    // The sex cell's character becomes two bytes that are no GBK character.
    const std::string male = Utf8ToGbk("男");
    page.replace(page.find(male), male.size(), "\xff\xff");
    const std::optional<IdCardBasics> basics = ScrapeIdCardPage(page);
    ASSERT_TRUE(basics);
    EXPECT_EQ(basics->sex, "");
    EXPECT_EQ(basics->issuingPlace, "北京市朝阳区");
}

TEST(VerificationRulesTest, ThePageAddressCarriesTheNumberEncoded) {
    const Endpoints endpoints{"http://s/", "http://f/", "http://o:9580/", "http://w/"};
    EXPECT_EQ(IdCardPageUrl(endpoints, "11010519491231002X"),
              "http://o:9580/idsearch/index.asp?action=idcard&userid=11010519491231002X"
              "&B1=%B2%E9+%D1%AF");
    EXPECT_EQ(IdCardPageUrl(endpoints, "1&a=b c"),
              "http://o:9580/idsearch/index.asp?action=idcard&userid=1%26a%3Db%20c"
              "&B1=%B2%E9+%D1%AF");
}

TEST(VerificationRulesTest, ChecksCarryTheirKindsInputs) {
    PendingOrder order;
    order.personName = "张三";
    order.idNumber = "110105194912310021";
    order.extra = "13800138000";
    order.bankCardNumber = "6222020200112233445";
    order.enterpriseKey = "甲公司";
    const struct {
        const QString& kind;
        QStringList tail;
    } cases[] = {
        {OrderKind::IdCard, {"张三", "110105194912310021"}},
        {OrderKind::Mobile, {"张三", "110105194912310021", "13800138000"}},
        {OrderKind::BankCard, {"张三", "110105194912310021", "6222020200112233445"}},
        {OrderKind::Enterprise, {"甲公司"}},
    };
    for (const auto& c : cases) {
        order.kind = c.kind;
        EXPECT_EQ(VerificationFields(order, "u", "p", "pay"),
                  QStringList({"u", "p", "pay", c.kind}) + c.tail)
            << c.kind.toStdString();
    }
}

TEST(VerificationRulesTest, ResultTextsAreWrittenLineByLine) {
    EXPECT_EQ(MobileResultText("张三", "110105194912310021", "13800138000", "一致"),
              "\r\n    机主姓名：张三\r\n\r\n    身份证号：110105194912310021\r\n\r\n"
              "    手机号码：13800138000\r\n\r\n    查询状态：成功\r\n\r\n    效验结果：一致");
    EXPECT_EQ(
        BankCardResultText("张三", "6222020200112233445", "110105194912310021", "不一致"),
        "\r\n    持卡人姓名：张三\r\n\r\n    银行卡号：6222020200112233445\r\n\r\n"
        "    身份证号：110105194912310021\r\n\r\n    查询状态：成功\r\n\r\n    效验结果：不一致");
    EXPECT_EQ(VerificationFailureText(OrderKind::BankCard),
              "查询失败：银行卡号、身份证号码或持卡人姓名不正确,错误代码");
    EXPECT_EQ(VerificationFailureText(OrderKind::Enterprise), "查询失败：信息有误或无记录");
}

TEST(VerificationRulesTest, TheEnterpriseRecordIsShownKeyByKey) {
    const QString record = QStringLiteral(
        "{\"enterpriseName:甲科技有限公司,frName:李四,regNo:110000000000001,regCap:100,"
        "regCapCur:人民币,esDate:2010-01-01,openFrom:2010-01-01,openTo:2030-12-31,"
        "enterpriseType:有限责任公司,enterpriseStatus:在营,cancelDate:,revokeDate:,"
        "address:北京市海淀区,abuItem:无,cbuItem:软件开发,operateScope:技术服务,"
        "industryPhyName:信息技术,\"}");
    const QString text = EnterpriseResultText(record);
    EXPECT_TRUE(
        text.startsWith("\r\n   企业名称：甲科技有限公司\r\n\r\n   法人姓名：李四\r\n\r\n"));
    EXPECT_TRUE(text.contains("\r\n\r\n   注册资金(单位:万元)：100\r\n\r\n   注册币种：人民币"));
    EXPECT_TRUE(text.contains("\r\n\r\n   注销日期：\r\n\r\n   吊销日期：\r\n\r\n"));
    // regOrg is missing: its label stands with an empty value, and the text ends without a gap.
    EXPECT_TRUE(text.endsWith("   经营(业务)范围及方式：信息技术\r\n\r\n   发证机关：\r\n"));
    EXPECT_EQ(text.count("\r\n\r\n"), 17);
}

TEST(VerificationRulesTest, ThePhotoIsUnescapedAndDecoded) {
    // Any bytes do (the field is the picture's file in base64); 0xFF bytes make the "/" that the
    // service's JSON escapes.
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    for (int i = 0; i < 64; ++i) {
        png.append(static_cast<char>(255 - i * 4));
    }
    QString sent = QString::fromLatin1(png.toBase64());
    sent.replace("/", "\\/");
    sent.insert(20, "\r\n");
    sent.insert(8, " ");
    EXPECT_EQ(DecodeIdPhoto(sent), png);
    EXPECT_TRUE(DecodeIdPhoto("not base64 at all!").isEmpty());
    EXPECT_TRUE(DecodeIdPhoto("").isEmpty());
}

}  // namespace
}  // namespace velmora
