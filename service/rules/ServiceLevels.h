#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora::service {

// The five service levels, lowest first.
inline constexpr std::string_view BasicLevel = "个人普通版";
inline constexpr std::string_view ProfessionalLevel = "个人专业版";
inline constexpr std::string_view EnterpriseStandardLevel = "企业标准版";
inline constexpr std::string_view EnterpriseCustomLevel = "企业定制版";
inline constexpr std::string_view EnterpriseFlagshipLevel = "企业旗舰版";

bool IsKnownLevel(std::string_view level);
// The two personal levels: no automatic sign-in, no customer-service manager.
bool IsPersonalLevel(std::string_view level);
// Daily sign-in is open to every level above the basic one.
bool SignInAllowed(std::string_view level);
// What one daily sign-in pays into the credit account at this level, in fen (0 when none).
std::int64_t DailySignInFen(std::string_view level);

// The place of a level in the order above (0 for the basic level); none for an unknown level.
std::optional<int> LevelRank(std::string_view level);

// What a level costs, in fen: the price of opening the professional level, and the fees whose
// difference an upgrade between two levels costs. None for the basic level (it is free) and for
// an unknown one. The client shows the same fees.
std::optional<std::int64_t> LevelFeeFen(std::string_view level);

// A cash voucher takes this much off the price of opening the professional level.
inline constexpr std::int64_t VoucherValueFen = 30000;

// The shops and apps a level includes: a PC shop from the standard enterprise level on, a
// mobile web shop from the custom one, the two apps at the flagship level.
struct ShopFeatures {
    bool pcShop = false;
    bool wapShop = false;
    bool androidApp = false;
    bool iosApp = false;
};
ShopFeatures ShopFeaturesOf(std::string_view level);

}  // namespace velmora::service
