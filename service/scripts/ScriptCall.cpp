/*
 * Checks a call's credentials against the store and the password cache. Authenticate matches
 * fields 1 and 2 to an account, IsPaymentPassword checks a payment secret, and AuthenticatePayment
 * chains them behind a field-count check so that spending scripts get one refusal word. Each check
 * asks the context's optional GuessThrottle first and reports the outcome to it afterwards, so a
 * locked account or address is refused before any hashing.
 */
#include "scripts/ScriptCall.h"

#include "rules/PasswordHash.h"
#include "scripts/Answer.h"

namespace velmora::service {

namespace {

// What an unknown user name's password is checked against: a hash of a password nobody has,
// drawn once, so that the answer takes as long as for a known name.
const std::string& DummyHash() {
    // Built on first use and kept for the life of the process, so only the first unknown name pays
    // for making it.
    static const std::string hash = HashSecret(RandomToken());
    return hash;
}

}  // namespace

ScriptCall::ScriptCall(ServiceContext& context, std::vector<std::string> fields,
                       std::string session, std::string client)
    : context_(context),
      fields_(std::move(fields)),
      session_(std::move(session)),
      client_(std::move(client)) {}

std::optional<Account> ScriptCall::Authenticate() const {
    if (fields_.size() < 2) {
        return std::nullopt;
    }
    std::optional<Account> account = context_.store.FindAccount(fields_[0]);
    GuessThrottle* guesses = context_.guesses;
    if (guesses != nullptr) {
        // An unknown name is checked as account 0, so the limit on the client address still
        // applies to it.
        guesses->Check(account ? account->id : 0, client_, now());
    }
    if (!account) {
        // The result is dropped; the call is only here to spend the same time as a real check.
        VerifySecret(fields_[1], DummyHash());
        if (guesses != nullptr) {
            guesses->Wrong(0, GuessThrottle::Secret::Login, client_, now());
        }
        return std::nullopt;
    }
    if (!context_.passwords.Verify(account->id, PasswordCache::Secret::Login, fields_[1],
                                   account->passwordHash, now())) {
        if (guesses != nullptr) {
            guesses->Wrong(account->id, GuessThrottle::Secret::Login, client_, now());
        }
        return std::nullopt;
    }
    if (guesses != nullptr) {
        guesses->Right(account->id, GuessThrottle::Secret::Login);
    }
    return account;
}

bool ScriptCall::IsPaymentPassword(const Account& account, std::string_view secret) const {
    GuessThrottle* guesses = context_.guesses;
    if (guesses != nullptr) {
        guesses->Check(account.id, client_, now());
    }
    const bool right = context_.passwords.Verify(account.id, PasswordCache::Secret::Payment, secret,
                                                 account.paymentHash, now());
    if (guesses != nullptr) {
        if (right) {
            guesses->Right(account.id, GuessThrottle::Secret::Payment);
        } else {
            guesses->Wrong(account.id, GuessThrottle::Secret::Payment, client_, now());
        }
    }
    return right;
}

std::optional<Account> ScriptCall::AuthenticatePayment(std::optional<std::size_t> kindFieldCount,
                                                       std::string& refusal) const {
    // A count that does not fit is refused before any password is checked, so a malformed body
    // costs the caller no guess.
    if (kindFieldCount && fields_.size() != *kindFieldCount) {
        refusal = MalformedRequestWord;
        return std::nullopt;
    }
    std::optional<Account> account = Authenticate();
    if (!account) {
        refusal = LoginFailedWord;
        return std::nullopt;
    }
    // With fewer than 3 fields no payment check runs and nothing is counted; the refusal is still
    // the wrong-payment word.
    if (fields_.size() < 3 || !IsPaymentPassword(*account, fields_[2])) {
        refusal = WrongPaymentWord;
        return std::nullopt;
    }
    // The unknown-kind refusal is given only to a caller who got both passwords right.
    if (!kindFieldCount) {
        refusal = UnknownKindWord;
        return std::nullopt;
    }
    return account;
}

}  // namespace velmora::service
