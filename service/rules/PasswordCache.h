#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string_view>
#include <utility>

namespace velmora::service {

// Every account script carries the login password, and the slow hash that checks it
// (PasswordHash) would cost each request milliseconds. After the slow check has accepted a
// password, this keeps a keyed digest of it for a while (HMAC-SHA256 under a random key drawn
// when the service starts and kept only in memory), so that the requests that follow are checked
// by one HMAC. The digest covers the stored hash too: once the account's hash is rewritten (a
// password change, a recovery, anything) the kept digest no longer matches and the slow check
// decides again. A wrong password never matches a kept digest and always pays the slow check.
// Login and payment passwords are kept apart. Safe to use from every request thread.
class PasswordCache {
public:
    enum class Secret { Login, Payment };

    // How long a digest is trusted after the slow check that made it (a match does not extend
    // it): ten minutes.
    static constexpr std::int64_t LifetimeSeconds = 600;

    // The slow check: whether a password is the one a stored hash was made from.
    using SlowCheck = std::function<bool(std::string_view secret, std::string_view stored)>;

    // Draws the key. `slowCheck` is VerifySecret but in tests, which count its calls.
    explicit PasswordCache(SlowCheck slowCheck = {});
    ~PasswordCache();
    PasswordCache(const PasswordCache&) = delete;
    PasswordCache& operator=(const PasswordCache&) = delete;

    // True when `secret` is the password whose hash `stored` is (the account's current one):
    // from the kept digest when it is fresh by `now` and matches, otherwise by the slow check,
    // whose success is then kept.
    bool Verify(std::int64_t accountId, Secret kind, std::string_view secret,
                std::string_view stored, std::int64_t now);

    // Drops what is kept for the account (its passwords have just changed).
    void Forget(std::int64_t accountId);

    // How many digests are kept (tests).
    std::size_t size();

private:
    using Digest = std::array<unsigned char, 32>;
    struct Entry {
        Digest digest;
        std::int64_t verifiedAt;
    };

    Digest Mac(std::string_view stored, std::string_view secret) const;
    bool MatchesKept(std::int64_t accountId, Secret kind, const Digest& digest, std::int64_t now);
    void Keep(std::int64_t accountId, Secret kind, const Digest& digest, std::int64_t now);

    SlowCheck slowCheck_;
    std::array<unsigned char, 32> key_{};
    std::mutex mutex_;
    std::map<std::pair<std::int64_t, Secret>, Entry> entries_;
};

}  // namespace velmora::service
