/*
 * Speeds up repeated password checks. Verify first computes an HMAC of the stored hash and the
 * password under a per-process random key, then compares it with the digest kept for that account
 * and kind. Only on a miss does it run the slow check, and only a success is kept. The map is
 * guarded by mutex_, but the HMAC and the slow check run outside the lock.
 */
#include "rules/PasswordCache.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <string>

#include "rules/PasswordHash.h"

namespace velmora::service {
namespace {

// Expired digests are swept out when more than this many are kept.
constexpr std::size_t kSweepAbove = 4096;

bool Fresh(std::int64_t verifiedAt, std::int64_t now) {
    // Also false when the clock reads earlier than verifiedAt, so a digest is not trusted after
    // the clock moves back; at exactly 600 seconds a digest is already stale.
    return now >= verifiedAt && now - verifiedAt < PasswordCache::LifetimeSeconds;
}

}  // namespace

PasswordCache::PasswordCache(SlowCheck slowCheck)
    : slowCheck_(slowCheck ? std::move(slowCheck) : SlowCheck(VerifySecret)) {
    // A failed draw throws, so no cache is ever built without a drawn key.
    if (RAND_bytes(key_.data(), static_cast<int>(key_.size())) != 1) {
        throw std::runtime_error("no random bytes");
    }
}

PasswordCache::~PasswordCache() {
    OPENSSL_cleanse(key_.data(), key_.size());
    for (auto& [key, entry] : entries_) {
        OPENSSL_cleanse(entry.digest.data(), entry.digest.size());
    }
}

PasswordCache::Digest PasswordCache::Mac(std::string_view stored, std::string_view secret) const {
    // The stored hash, a zero byte (never part of one) and the password.
    std::string message;
    message.reserve(stored.size() + 1 + secret.size());
    // With the separator, moving bytes between the end of the hash and the start of the password
    // changes the message.
    message.append(stored).push_back('\0');
    message.append(secret);
    Digest digest{};
    unsigned int size = 0;
    const unsigned char* done = HMAC(EVP_sha256(), key_.data(), static_cast<int>(key_.size()),
                                     reinterpret_cast<const unsigned char*>(message.data()),
                                     message.size(), digest.data(), &size);
    // The message holds the password in clear, so it is wiped before any throw.
    OPENSSL_cleanse(message.data(), message.size());
    if (done == nullptr || size != digest.size()) {
        throw std::runtime_error("HMAC-SHA256 failed");
    }
    return digest;
}

bool PasswordCache::MatchesKept(std::int64_t accountId, Secret kind, const Digest& digest,
                                std::int64_t now) {
    std::lock_guard lock(mutex_);
    const auto found = entries_.find({accountId, kind});
    // CRYPTO_memcmp takes the same time whichever bytes differ.
    return found != entries_.end() && Fresh(found->second.verifiedAt, now) &&
           CRYPTO_memcmp(found->second.digest.data(), digest.data(), digest.size()) == 0;
}

void PasswordCache::Keep(std::int64_t accountId, Secret kind, const Digest& digest,
                         std::int64_t now) {
    std::lock_guard lock(mutex_);
    if (entries_.size() > kSweepAbove) {
        std::erase_if(entries_,
                      [now](const auto& item) { return !Fresh(item.second.verifiedAt, now); });
    }
    // Overwrites any older entry, so a kept digest's age always counts from its latest slow check.
    entries_[{accountId, kind}] = Entry{digest, now};
}

bool PasswordCache::Verify(std::int64_t accountId, Secret kind, std::string_view secret,
                           std::string_view stored, std::int64_t now) {
    const Digest digest = Mac(stored, secret);
    if (MatchesKept(accountId, kind, digest, now)) {
        return true;
    }
    if (!slowCheck_(secret, stored)) {
        return false;
    }
    Keep(accountId, kind, digest, now);
    return true;
}

void PasswordCache::Forget(std::int64_t accountId) {
    std::lock_guard lock(mutex_);
    for (const Secret kind : {Secret::Login, Secret::Payment}) {
        entries_.erase({accountId, kind});
    }
}

std::size_t PasswordCache::size() {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

}  // namespace velmora::service
