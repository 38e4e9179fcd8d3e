#pragma once

#include <string>

#include "scripts/ScriptCall.h"

namespace velmora::service {

// The name of the cookie that ties a picture code to the recovery request after it.
inline constexpr const char* CaptchaCookie = "PHPSESSID";

// A new picture code (zhyzm.php): a fresh session holding the code, and its PNG picture.
struct RecoveryPicture {
    std::string session;
    std::string png;
};
RecoveryPicture IssueRecoveryPicture(ServiceContext& context);

}  // namespace velmora::service
