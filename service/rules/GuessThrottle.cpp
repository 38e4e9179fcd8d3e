/*
 * Counts wrong password guesses in two in-memory maps under one mutex, one keyed by account and
 * password kind, the other by client address. Wrong passes each tally to AddWrong, which turns
 * every limit-th wrong guess into a lock that doubles with each lock. Check throws while any lock
 * that applies is still running. Right resets only the account's running count, not its locks or
 * the address tally.
 */
#include "rules/GuessThrottle.h"

#include <algorithm>

namespace velmora::service {
namespace {

// Cap on one lock: with 900 seconds the eighth lock (900 << 7 = 115200) is cut to 86400.
constexpr std::int64_t kLongestLock = 86400;
// Counts untouched this long, and not locked, are forgotten, so the table stays small.
constexpr std::int64_t kForgetAfter = 86400;
constexpr std::size_t kForgetAbove = 10000;

}  // namespace

std::string GuessThrottle::LockedWord(std::int64_t seconds) {
    const std::int64_t minutes = std::max<std::int64_t>(1, (seconds + 59) / 60);
    return "密码错误次数过多，请" + std::to_string(minutes) + "分钟后再试";
}

void GuessThrottle::Check(std::int64_t account, std::string_view address, std::int64_t now) {
    std::lock_guard lock(mutex_);
    std::int64_t until = 0;
    // Both kinds count here whatever is being tried, so a payment-password lock also refuses
    // login. Account 0 skips the account map.
    for (const Secret kind : {Secret::Login, Secret::Payment}) {
        if (const auto found = accounts_.find({account, kind});
            account != 0 && found != accounts_.end()) {
            until = std::max(until, found->second.lockedUntil);
        }
    }
    if (const auto found = addresses_.find(address); found != addresses_.end()) {
        until = std::max(until, found->second.lockedUntil);
    }
    if (until > now) {
        throw GuessesLocked(LockedWord(until - now));
    }
}

void GuessThrottle::AddWrong(Tally& count, int limit, std::int64_t now) const {
    // A day without a wrong guess and the locks start short again.
    if (now - count.lastWrong > kForgetAfter) {
        count.locks = 0;
    }
    count.lastWrong = now;
    if (++count.wrong < limit) {
        return;
    }
    count.wrong = 0;
    // Capping the shift at 20 keeps lockSeconds << doublings within int64 before the min applies.
    const int doublings = std::min(count.locks, 20);
    count.lockedUntil =
        now + std::min<std::int64_t>(kLongestLock, std::int64_t{limits_.lockSeconds} << doublings);
    ++count.locks;
}

void GuessThrottle::Wrong(std::int64_t account, Secret kind, std::string_view address,
                          std::int64_t now) {
    std::lock_guard lock(mutex_);
    if (accounts_.size() + addresses_.size() > kForgetAbove) {
        Forget(now);
    }
    if (account != 0) {
        // operator[] adds a zero tally for a new account. The address map is looked up by
        // string_view through std::less<>, so a std::string is built only for a new address.
        AddWrong(accounts_[{account, kind}], limits_.perAccount, now);
    }
    auto found = addresses_.find(address);
    if (found == addresses_.end()) {
        found = addresses_.emplace(std::string(address), Tally{}).first;
    }
    AddWrong(found->second, limits_.perAddress, now);
}

void GuessThrottle::Right(std::int64_t account, Secret kind) {
    std::lock_guard lock(mutex_);
    // The count starts again; the locks so far still lengthen the next one.
    if (const auto found = accounts_.find({account, kind}); found != accounts_.end()) {
        found->second.wrong = 0;
    }
}

void GuessThrottle::Forget(std::int64_t now) {
    const auto stale = [now](const auto& entry) {
        return entry.second.lockedUntil <= now && now - entry.second.lastWrong > kForgetAfter;
    };
    std::erase_if(accounts_, stale);
    std::erase_if(addresses_, stale);
}

}  // namespace velmora::service
