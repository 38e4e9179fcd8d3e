#pragma once

#include <string_view>

#include "protocol/Version.h"  // ClientVersion, the version the service checks at login

namespace velmora {

// Fees of the service levels, in yuan.
inline constexpr double ProfessionalFee = 990;         // "个人专业版"
inline constexpr double EnterpriseStandardFee = 2590;  // "企业标准版"
inline constexpr double EnterpriseCustomFee = 3490;    // "企业定制版"
inline constexpr double EnterpriseFlagshipFee = 4990;  // "企业旗舰版"

// Fixed ports of the service: its scripts and its avatar files.
inline constexpr int ScriptPort = 9523;
inline constexpr int FilePort = 222;
// The stand-in's outside services and web pages, on a port of their own.
inline constexpr int OutsidePort = 9580;

}  // namespace velmora
