/*
 * Maps the five level names to sign-in rights, sign-in pay, rank, fee and shops by exact string
 * comparison. Any other text gets false, 0, none or no shops.
 */
#include "rules/ServiceLevels.h"

namespace velmora::service {

bool IsKnownLevel(std::string_view level) {
    return level == BasicLevel || level == ProfessionalLevel || level == EnterpriseStandardLevel ||
           level == EnterpriseCustomLevel || level == EnterpriseFlagshipLevel;
}

bool IsPersonalLevel(std::string_view level) {
    return level == BasicLevel || level == ProfessionalLevel;
}

bool SignInAllowed(std::string_view level) {
    // The basic level is the only known level left out.
    return IsKnownLevel(level) && level != BasicLevel;
}

std::int64_t DailySignInFen(std::string_view level) {
    if (level == ProfessionalLevel) {
        return 50;
    }
    if (level == EnterpriseStandardLevel) {
        return 120;
    }
    if (level == EnterpriseCustomLevel) {
        return 180;
    }
    if (level == EnterpriseFlagshipLevel) {
        return 260;
    }
    // Reached by the basic level and by any unknown text alike.
    return 0;
}

std::optional<int> LevelRank(std::string_view level) {
    constexpr std::string_view kOrder[] = {BasicLevel, ProfessionalLevel, EnterpriseStandardLevel,
                                           EnterpriseCustomLevel, EnterpriseFlagshipLevel};
    // The bound 5 is kOrder's size; adding a level means extending both.
    for (int rank = 0; rank < 5; ++rank) {
        if (kOrder[rank] == level) {
            return rank;
        }
    }
    return std::nullopt;
}

std::optional<std::int64_t> LevelFeeFen(std::string_view level) {
    // Upgrading from standard enterprise to flagship costs 499000 - 259000 = 240000 fen.
    if (level == ProfessionalLevel) {
        return 99000;
    }
    if (level == EnterpriseStandardLevel) {
        return 259000;
    }
    if (level == EnterpriseCustomLevel) {
        return 349000;
    }
    if (level == EnterpriseFlagshipLevel) {
        return 499000;
    }
    return std::nullopt;
}

ShopFeatures ShopFeaturesOf(std::string_view level) {
    // An unknown level counts as rank 0 and gets no shops; the custom level (rank 3) gets the PC
    // and mobile web shops but no apps.
    const int rank = LevelRank(level).value_or(0);
    ShopFeatures features;
    features.pcShop = rank >= 2;
    features.wapShop = rank >= 3;
    features.androidApp = rank >= 4;
    features.iosApp = rank >= 4;
    return features;
}

}  // namespace velmora::service
