/*
 * Holds the whole catalogue as one constexpr array of Product rows, grouped by product line. Each
 * row holds a seller string and a face value as text, then an integer price, a stock flag and a
 * text that only the per-coin and per-month group fills. PriceList exposes the array in order, and
 * FindProduct looks up one row in it. Nothing here changes at run time, so both can be called from
 * any thread.
 */
#include "rules/PriceList.h"

#include <algorithm>
#include <iterator>

namespace velmora::service {
namespace {

using enum ProductLine;
// Names for the bool column, so each row reads as in stock or not. FindProduct does not look at
// this flag, so a kNoStock row is still found and returned.
constexpr bool kStock = true;
constexpr bool kNoStock = false;

// The whole price list. Out of stock on purpose, so that each refusal can be seen in the client:
// 电信 500元 phone credit, 联通 2G data, CF会员, 中国石油 50元 and 联通 300元 fixed-line credit.
// Not sold at all: 联通 1元 and 3元, 电信 1元, 2元 and 3元 phone credit, 电信 10M and 30M data,
// 中国石油 1000元, and every face value missing below.
constexpr Product kPriceList[] = {
    // Phone credit.
    {Phone, "移动", "1", 99, kStock, ""},
    {Phone, "移动", "2", 198, kStock, ""},
    {Phone, "移动", "3", 297, kStock, ""},
    {Phone, "移动", "5", 495, kStock, ""},
    {Phone, "移动", "10", 995, kStock, ""},
    {Phone, "移动", "20", 1990, kStock, ""},
    {Phone, "移动", "30", 2985, kStock, ""},
    {Phone, "移动", "50", 4960, kStock, ""},
    {Phone, "移动", "100", 9850, kStock, ""},
    {Phone, "移动", "200", 19700, kStock, ""},
    {Phone, "移动", "300", 29550, kStock, ""},
    {Phone, "移动", "500", 49250, kStock, ""},
    {Phone, "联通", "2", 198, kStock, ""},
    {Phone, "联通", "5", 494, kStock, ""},
    {Phone, "联通", "10", 990, kStock, ""},
    {Phone, "联通", "20", 1980, kStock, ""},
    {Phone, "联通", "30", 2970, kStock, ""},
    {Phone, "联通", "50", 4940, kStock, ""},
    {Phone, "联通", "100", 9880, kStock, ""},
    {Phone, "联通", "200", 19760, kStock, ""},
    {Phone, "联通", "300", 29640, kStock, ""},
    {Phone, "联通", "500", 49400, kStock, ""},
    {Phone, "电信", "5", 492, kStock, ""},
    {Phone, "电信", "10", 985, kStock, ""},
    {Phone, "电信", "20", 1970, kStock, ""},
    {Phone, "电信", "30", 2955, kStock, ""},
    {Phone, "电信", "50", 4925, kStock, ""},
    {Phone, "电信", "100", 9820, kStock, ""},
    {Phone, "电信", "200", 19640, kStock, ""},
    {Phone, "电信", "300", 29460, kStock, ""},
    {Phone, "电信", "500", 49100, kNoStock, ""},
    // Mobile data.
    {Data, "移动", "10", 291, kStock, ""},
    {Data, "移动", "20", 485, kStock, ""},
    {Data, "移动", "30", 582, kStock, ""},
    {Data, "移动", "50", 776, kStock, ""},
    {Data, "移动", "100", 970, kStock, ""},
    {Data, "移动", "200", 1455, kStock, ""},
    {Data, "移动", "500", 2910, kStock, ""},
    {Data, "移动", "1", 4850, kStock, ""},
    {Data, "移动", "2048", 6790, kStock, ""},
    {Data, "联通", "10", 276, kStock, ""},
    {Data, "联通", "20", 460, kStock, ""},
    {Data, "联通", "30", 552, kStock, ""},
    {Data, "联通", "50", 736, kStock, ""},
    {Data, "联通", "100", 920, kStock, ""},
    {Data, "联通", "200", 1380, kStock, ""},
    {Data, "联通", "500", 2760, kStock, ""},
    {Data, "联通", "1", 4600, kStock, ""},
    {Data, "联通", "2048", 6440, kNoStock, ""},
    {Data, "电信", "20", 430, kStock, ""},
    {Data, "电信", "50", 688, kStock, ""},
    {Data, "电信", "100", 860, kStock, ""},
    {Data, "电信", "200", 1290, kStock, ""},
    {Data, "电信", "500", 2580, kStock, ""},
    {Data, "电信", "1", 4300, kStock, ""},
    {Data, "电信", "2048", 6020, kStock, ""},
    // Tencent products, per coin or per month.
    {Tencent, "220612", "", 97, kStock, "Q币充值"},
    {Tencent, "222309", "", 960, kStock, "QQ会员10元直充"},
    {Tencent, "2244800", "", 1920, kStock, "QQ超级会员20元直充"},
    {Tencent, "222301", "", 950, kStock, "QQ红钻10元直充"},
    {Tencent, "222302", "", 950, kStock, "QQ黄钻10元直充"},
    {Tencent, "222305", "", 950, kStock, "QQ粉钻10元直充"},
    {Tencent, "222306", "", 950, kStock, "QQ绿钻10元直充"},
    {Tencent, "222312", "", 2880, kNoStock, "CF会员30元直充"},
    {Tencent, "222308", "", 950, kStock, "QQ蓝钻10元直充"},
    // Fuel cards.
    {Fuel, "中国石油", "50", 4965, kNoStock, ""},
    {Fuel, "中国石油", "100", 9930, kStock, ""},
    {Fuel, "中国石油", "200", 19860, kStock, ""},
    {Fuel, "中国石油", "500", 49650, kStock, ""},
    {Fuel, "中国石化", "50", 4980, kStock, ""},
    {Fuel, "中国石化", "100", 9960, kStock, ""},
    {Fuel, "中国石化", "200", 19920, kStock, ""},
    {Fuel, "中国石化", "500", 49800, kStock, ""},
    {Fuel, "中国石化", "1000", 99600, kStock, ""},
    // Fixed-line and broadband credit (one price for both line kinds).
    {FixedLine, "电信", "10", 985, kStock, ""},
    {FixedLine, "电信", "20", 1970, kStock, ""},
    {FixedLine, "电信", "30", 2955, kStock, ""},
    {FixedLine, "电信", "50", 4925, kStock, ""},
    {FixedLine, "电信", "100", 9850, kStock, ""},
    {FixedLine, "电信", "300", 29550, kStock, ""},
    {FixedLine, "联通", "10", 990, kStock, ""},
    {FixedLine, "联通", "20", 1980, kStock, ""},
    {FixedLine, "联通", "30", 2970, kStock, ""},
    {FixedLine, "联通", "50", 4950, kStock, ""},
    {FixedLine, "联通", "100", 9900, kStock, ""},
    {FixedLine, "联通", "300", 29700, kNoStock, ""},
    {FixedLine, "移动", "10", 992, kStock, ""},
    {FixedLine, "移动", "20", 1984, kStock, ""},
    {FixedLine, "移动", "30", 2976, kStock, ""},
    {FixedLine, "移动", "50", 4960, kStock, ""},
    {FixedLine, "移动", "100", 9920, kStock, ""},
    {FixedLine, "移动", "300", 29760, kStock, ""},
};

}  // namespace

// A view over the static array, valid for the whole run, with rows in the order written here.
std::span<const Product> PriceList() {
    return kPriceList;
}

// The line must match too: the same seller and face value can appear under two lines, such as
// Phone and FixedLine rows for face value 10, at different prices.
const Product* FindProduct(ProductLine line, std::string_view seller, std::string_view faceValue) {
    // Linear scan over all rows. The three fields must match exactly as text, so 10, 10.0 and 010
    // are different face values, and the first matching row wins.
    const auto found =
        std::find_if(std::begin(kPriceList), std::end(kPriceList), [&](const Product& product) {
            // Rows whose group leaves the face value empty keep their product code in seller. Such
            // a row is found only with an empty faceValue and the code passed as seller.
            return product.line == line && product.seller == seller &&
                   product.faceValue == faceValue;
        });
    // Null for any combination not listed, which covers every face value the table leaves out. A
    // non-null result points into the static array and never needs freeing.
    return found == std::end(kPriceList) ? nullptr : found;
}

}  // namespace velmora::service
