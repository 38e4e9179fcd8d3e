#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace velmora::service {

// The five recharge product lines.
enum class ProductLine { Phone, Data, Tencent, Fuel, FixedLine };

// One product the service sells. A product that is not in the list is not sold at all; one that
// is listed but not in stock is refused for now.
struct Product {
    ProductLine line;
    // Who delivers it: the carrier ("移动", "联通", "电信"), the fuel company ("中国石油",
    // "中国石化"), or for Tencent products their product code ("220612").
    std::string_view seller;
    // As the client sends it: yuan ("100", "1"), a data size in MB ("10" … "500", and "1" for
    // 1G, "2048" for 2G). Empty for Tencent products, which are sold by the coin or month.
    std::string_view faceValue;
    // What the account pays, below the face value; per coin or month for Tencent products.
    std::int64_t priceFen;
    bool inStock;
    // Tencent products: the name orders carry with the code ("Q币充值"); empty otherwise.
    std::string_view name;
};

// Every product, grouped by line and seller.
std::span<const Product> PriceList();

// The product of `line` that `seller` sells at `faceValue` (empty for Tencent products); none
// when it is not sold.
const Product* FindProduct(ProductLine line, std::string_view seller, std::string_view faceValue);

}  // namespace velmora::service
