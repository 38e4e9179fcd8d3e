/*
 * Classifies the five service-level names and maps each one to its daily sign-in pay in fen. An
 * unknown name is not a known level and cannot sign in.
 */
#include "ServiceLevels.h"

namespace velmora::service {

bool IsKnownLevel(std::string_view level) {
    return level == BasicLevel || level == ProfessionalLevel || level == EnterpriseStandardLevel ||
           level == EnterpriseCustomLevel || level == EnterpriseFlagshipLevel;
}

bool IsPersonalLevel(std::string_view level) {
    return level == BasicLevel || level == ProfessionalLevel;
}

bool SignInAllowed(std::string_view level) {
    return IsKnownLevel(level) && level != BasicLevel;
}

// The basic level and unknown names fall through to 0, which agrees with SignInAllowed refusing
// them.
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
    return 0;
}

}  // namespace velmora::service
