#pragma once

#include <cstdint>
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

}  // namespace velmora::service
