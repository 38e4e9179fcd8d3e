#pragma once

#include <string_view>

#include "protocol/Money.h"
#include "protocol/Version.h"  // ClientVersion, the version the service checks at login

namespace velmora {

// Fees of the service levels.
inline constexpr Money ProfessionalFee = 990_yuan;         // "个人专业版"
inline constexpr Money EnterpriseStandardFee = 2590_yuan;  // "企业标准版"
inline constexpr Money EnterpriseCustomFee = 3490_yuan;    // "企业定制版"
inline constexpr Money EnterpriseFlagshipFee = 4990_yuan;  // "企业旗舰版"

// The price of each paid verification check (ID card, bank card, mobile, enterprise).
inline constexpr Money VerificationFee = 2_yuan;

// Fixed ports of the service: its scripts and its avatar files.
inline constexpr int ScriptPort = 9523;
inline constexpr int FilePort = 222;
// The stand-in's outside services and web pages, on a port of their own.
inline constexpr int OutsidePort = 9580;

}  // namespace velmora
