// chaxunjinhuojia.php: the price of each kind of recharge product, from the service's price list,
// and the refusals the client tells apart.
#include <map>

#include "ServiceFixture.h"
#include "rules/Money.h"
#include "rules/PriceList.h"
#include "scripts/Answer.h"

namespace velmora::service::testing {
namespace {

// A mobile number of each carrier.
const std::map<std::string_view, std::string> kMobileOf = {
    {"移动", "13800138000"}, {"联通", "13012345678"}, {"电信", "13312345678"}};

class PriceQueryTest : public ServiceTest {
protected:
    // The query as the client sends it: user name, password, then `fields`.
    std::string Price(std::vector<std::string> fields, const std::string& password = "demo1234") {
        fields.insert(fields.begin(), {"zhuanye01", password});
        return Call("chaxunjinhuojia.php", fields).answer.text();
    }

    // The query fields that ask for one product of the list.
    static std::vector<std::string> QueryFor(const Product& product) {
        const std::string seller(product.seller);
        const std::string face(product.faceValue);
        switch (product.line) {
            case ProductLine::Phone:
                return {"话费", kMobileOf.at(product.seller), face};
            case ProductLine::Data:
                return {"流量", seller, face};
            case ProductLine::Tencent:
                return {"腾讯系列", seller, "1"};
            case ProductLine::Fuel:
                return {"加油卡", seller, face};
            case ProductLine::FixedLine:
                return {"固话", seller, face, "021-88888888"};
        }
        return {};
    }

    // What the query answers for a product that is out of stock.
    static std::string OutOfStockAnswer(ProductLine line) {
        switch (line) {
            case ProductLine::Phone:
                return "错误#<>#10112";
            case ProductLine::Data:
            case ProductLine::Fuel:
                return "无面值#<>#10112";
            case ProductLine::Tencent:
                return "无库存#<>#10112";
            case ProductLine::FixedLine:
                return "无库存";
        }
        return {};
    }
};

// Every row of the price list is what the query answers: the query reads the one list.
TEST_F(PriceQueryTest, EveryListedProductIsAnsweredFromThePriceList) {
    int outOfStock = 0;
    for (const Product& product : PriceList()) {
        const std::vector<std::string> fields = QueryFor(product);
        const std::string expected = product.inStock ? "成功#<>#" + FormatFen(product.priceFen)
                                                     : OutOfStockAnswer(product.line);
        EXPECT_EQ(Price(fields), expected) << fields[0] << " " << fields[1] << " " << fields[2];
        outOfStock += product.inStock ? 0 : 1;
        EXPECT_LT(product.priceFen, product.line == ProductLine::Tencent ? 3000 : 100000);
    }
    // The demo shows a refusal on each of the five pages.
    EXPECT_EQ(outOfStock, 5);
}

TEST_F(PriceQueryTest, PricesAndRefusals) {
    const struct {
        const char* name;
        std::vector<std::string> fields;
        const char* expected;
    } cases[] = {
        // Phone credit: the carrier comes from the number, spaces typed in it do not count.
        {"移动 100", {"话费", "13800138000", "100"}, "成功#<>#98.50"},
        {"联通 100", {"话费", "13012345678", "100"}, "成功#<>#98.80"},
        {"电信 100", {"话费", "13312345678", "100"}, "成功#<>#98.20"},
        {"spaces in the number", {"话费", "138 0013 8000", "100"}, "成功#<>#98.50"},
        {"small value", {"话费", "13800138000", "2"}, "成功#<>#1.98"},
        {"small value 联通 does not sell", {"话费", "13012345678", "1"}, "错误#<>#10111"},
        {"face value nobody sells", {"话费", "13800138000", "15"}, "错误#<>#10111"},
        {"out of stock", {"话费", "13312345678", "500"}, "错误#<>#10112"},
        {"ten digits", {"话费", "1380013800", "100"}, "错误#<>#10110"},
        {"no carrier's prefix", {"话费", "12012345678", "100"}, "错误#<>#10110"},
        {"letters", {"话费", "1380013800a", "100"}, "错误#<>#10110"},
        // Mobile data by carrier; "1" is 1G and "2048" 2G.
        {"移动 100M", {"流量", "移动", "100"}, "成功#<>#9.70"},
        {"联通 1G", {"流量", "联通", "1"}, "成功#<>#46.00"},
        {"电信 2G", {"流量", "电信", "2048"}, "成功#<>#60.20"},
        {"size 电信 does not sell", {"流量", "电信", "10"}, "无面值#<>#10111"},
        {"1024 is not 1G", {"流量", "移动", "1024"}, "无面值#<>#10111"},
        {"out of stock", {"流量", "联通", "2048"}, "无面值#<>#10112"},
        {"unknown carrier", {"流量", "小灵通", "100"}, "无面值#<>#10111"},
        // Tencent products: the unit price times the quantity.
        {"ten Q coins", {"腾讯系列", "220612", "10"}, "成功#<>#9.70"},
        {"three months", {"腾讯系列", "2244800", "3"}, "成功#<>#57.60"},
        {"out of stock", {"腾讯系列", "222312", "1"}, "无库存#<>#10112"},
        {"unknown code", {"腾讯系列", "224480", "1"}, "无库存#<>#10111"},
        {"quantity zero", {"腾讯系列", "222309", "0"}, "无库存#<>#10113"},
        {"quantity not a number", {"腾讯系列", "222309", "3.7"}, "无库存#<>#10113"},
        // Fuel cards: 1000 only at 中国石化.
        {"中国石油 500", {"加油卡", "中国石油", "500"}, "成功#<>#496.50"},
        {"中国石化 1000", {"加油卡", "中国石化", "1000"}, "成功#<>#996.00"},
        {"1000 at 中国石油", {"加油卡", "中国石油", "1000"}, "无面值#<>#10111"},
        {"out of stock", {"加油卡", "中国石油", "50"}, "无面值#<>#10112"},
        {"unknown company", {"加油卡", "壳牌", "100"}, "无面值#<>#10111"},
        // Fixed lines: six fields, the bare refusal.
        {"电信 100", {"固话", "电信", "100", "021-88888888"}, "成功#<>#98.50"},
        {"移动 10", {"固话", "移动", "10", "02188888888"}, "成功#<>#9.92"},
        {"out of stock", {"固话", "联通", "300", "021-88888888"}, "无库存"},
        {"face value nobody sells", {"固话", "电信", "200", "021-88888888"}, "无库存"},
        // The request itself.
        {"unknown kind", {"话费充值", "13800138000", "100"}, "参数错误"},
        {"fixed line needs its number", {"固话", "电信", "100"}, "请求格式错误"},
        {"phone credit has no sixth field", {"话费", "13800138000", "100", "x"}, "请求格式错误"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Price(c.fields), c.expected) << c.name << " (" << c.fields[0] << ")";
    }
}

TEST_F(PriceQueryTest, WrongLoginIsRefusedBeforeAnyPrice) {
    EXPECT_EQ(Price({"话费", "13800138000", "100"}, "wrong"), "登录失败");
    EXPECT_EQ(Price({"固话", "电信", "100", "021-88888888"}, ""), "登录失败");
    EXPECT_EQ(Price({"没有", "13800138000", "100"}, "wrong"), "登录失败");
}

}  // namespace
}  // namespace velmora::service::testing
