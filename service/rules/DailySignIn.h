#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "rules/ServiceContext.h"
#include "store/StoreRecords.h"

namespace velmora::service {

inline constexpr std::string_view ManualSignIn = "手动";
inline constexpr std::string_view AutomaticSignIn = "自动";

// Claims today's sign-in of the account: records it and pays the level's daily amount into the
// credit account. The new credit in fen, or none when today's sign-in is already done.
std::optional<std::int64_t> ClaimDailySignIn(ServiceContext& context, const Account& account,
                                             std::string_view mode, std::string_view terminal);

// Accounts in automatic mode are signed in by the service itself: the first time their state is
// read on a day, from 09:00 on. True when it signed the account in now.
bool SignInAutomaticallyIfDue(ServiceContext& context, const Account& account);

// The hour from which automatic sign-ins are made.
inline constexpr int AutomaticSignInHour = 9;

}  // namespace velmora::service
