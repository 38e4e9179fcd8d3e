#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace velmora::service {

// Wrong password guesses allowed before further guesses are refused unchecked, and for how
// long: the first lock lasts `lockSeconds`, each further one twice the one before (a day at
// most). Counted per account (login and payment passwords apart) and per client address.
struct GuessLimits {
    int perAccount = 5;
    int perAddress = 20;
    int lockSeconds = 900;
};

// A script refused because its account or its client address has guessed wrong passwords too
// often: the whole answer is what() ("密码错误次数过多，请15分钟后再试"), given instead of the
// script's own refusal.
class GuessesLocked : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Wrong password guesses, counted per account (login and payment passwords apart) and per
// client address in memory (a restart forgets them). After `perAccount` wrong guesses of one
// kind for an account, or `perAddress` from one address, further guesses are refused without
// checking any password for `lockSeconds`, the next lock twice as long, up to a day (a day
// without a wrong guess and they start short again); the right password of a kind starts that
// count again.
class GuessThrottle {
public:
    explicit GuessThrottle(GuessLimits limits) : limits_(limits) {}

    enum class Secret { Login, Payment };

    // Throws GuessesLocked while the account (0: none, an unknown name) or the address is
    // locked at `now` (service clock seconds).
    void Check(std::int64_t account, std::string_view address, std::int64_t now);
    void Wrong(std::int64_t account, Secret kind, std::string_view address, std::int64_t now);
    void Right(std::int64_t account, Secret kind);

    // The answer for a lock lasting `seconds` more, in whole minutes rounded up.
    static std::string LockedWord(std::int64_t seconds);

private:
    struct Tally {
        int wrong = 0;
        int locks = 0;
        std::int64_t lockedUntil = 0;
        std::int64_t lastWrong = 0;
    };
    void AddWrong(Tally& count, int limit, std::int64_t now) const;
    void Forget(std::int64_t now);

    GuessLimits limits_;
    std::mutex mutex_;
    std::map<std::pair<std::int64_t, Secret>, Tally> accounts_;
    std::map<std::string, Tally, std::less<>> addresses_;
};

}  // namespace velmora::service
