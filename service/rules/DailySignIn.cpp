/*
 * Builds a sign-in entry stamped with the service clock's day and time and the level's daily
 * amount, and hands it to the store, whose result tells whether a sign-in for that day already
 * existed. The automatic path checks the account's mode, its level and the hour first, and always
 * claims with the automatic mode and the "PC" terminal.
 */
#include "rules/DailySignIn.h"

#include "rules/ServiceLevels.h"

namespace velmora::service {

std::optional<std::int64_t> ClaimDailySignIn(ServiceContext& context, const Account& account,
                                             std::string_view mode, std::string_view terminal) {
    const std::int64_t now = context.clock.now();
    SignInEntry entry;
    entry.day = Clock::Day(now);
    entry.amountFen = DailySignInFen(account.level);
    entry.mode = mode;
    entry.terminal = terminal;
    entry.at = Clock::DateTime(now);
    // The day text in the entry is what makes a second claim on the same day come back empty.
    return context.store.ClaimSignIn(account.id, entry);
}

bool SignInAutomaticallyIfDue(ServiceContext& context, const Account& account) {
    // The checks come before any store access: at 08:59, for example, nothing is written and false
    // is returned.
    if (!account.autoSignIn || !SignInAllowed(account.level) || IsPersonalLevel(account.level) ||
        Clock::Hour(context.clock.now()) < AutomaticSignInHour) {
        return false;
    }
    return ClaimDailySignIn(context, account, AutomaticSignIn, "PC").has_value();
}

}  // namespace velmora::service
