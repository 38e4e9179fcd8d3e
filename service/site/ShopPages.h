#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora::service {

// The address of one of an account's shop and app pages on the outside site: `outsideBase`
// (ending in "/") + "shop/NAME/PAGE.html", PAGE being "pc" (the PC shop), "wap" (the mobile web
// shop), "android" or "ios" (the apps' download pages).
std::string ShopPageUrl(std::string_view outsideBase, std::string_view account,
                        std::string_view page);

// The HTML of such a page (UTF-8); none for an unknown PAGE.
std::optional<std::string> ShopPage(std::string_view account, std::string_view page);

}  // namespace velmora::service
