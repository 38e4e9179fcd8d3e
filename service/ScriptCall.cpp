/*
 * Checks the credentials carried in a script call's fields. Field 0 names the account, field 1 is
 * the login password and field 2 the payment password. Each password is verified through the
 * context's password cache against the stored hash at the call's current time. AuthenticatePayment
 * runs these checks in a fixed order and reports the first failure as a refusal word.
 */
#include "ScriptCall.h"

#include "Answer.h"

namespace velmora::service {

ScriptCall::ScriptCall(ServiceContext& context, std::vector<std::string> fields,
                       std::string session)
    : context_(context), fields_(std::move(fields)), session_(std::move(session)) {}

std::optional<Account> ScriptCall::Authenticate() const {
    // With fewer than two fields there is no name and password to check, so the call counts as not
    // authenticated.
    if (fields_.size() < 2) {
        return std::nullopt;
    }
    std::optional<Account> account = context_.store.FindAccount(fields_[0]);
    if (!account || !context_.passwords.Verify(account->id, PasswordCache::Secret::Login,
                                               fields_[1], account->passwordHash, now())) {
        return std::nullopt;
    }
    return account;
}

bool ScriptCall::IsPaymentPassword(const Account& account, std::string_view secret) const {
    return context_.passwords.Verify(account.id, PasswordCache::Secret::Payment, secret,
                                     account.paymentHash, now());
}

std::optional<Account> ScriptCall::AuthenticatePayment(std::optional<std::size_t> kindFieldCount,
                                                       std::string& refusal) const {
    // A missing kindFieldCount skips this check. The call is still refused later, but only after
    // both passwords have passed.
    if (kindFieldCount && fields_.size() != *kindFieldCount) {
        refusal = MalformedRequestWord;
        return std::nullopt;
    }
    std::optional<Account> account = Authenticate();
    if (!account) {
        refusal = LoginFailedWord;
        return std::nullopt;
    }
    if (fields_.size() < 3 || !IsPaymentPassword(*account, fields_[2])) {
        refusal = WrongPaymentWord;
        return std::nullopt;
    }
    if (!kindFieldCount) {
        refusal = UnknownKindWord;
        return std::nullopt;
    }
    return account;
}

}  // namespace velmora::service
