#include "ScriptCall.h"

#include "Answer.h"

#include "PasswordHash.h"

namespace velmora::service {

ScriptCall::ScriptCall(ServiceContext& context, std::vector<std::string> fields,
                       std::string session)
    : context_(context), fields_(std::move(fields)), session_(std::move(session)) {}

std::optional<Account> ScriptCall::Authenticate() const {
    if (fields_.size() < 2) {
        return std::nullopt;
    }
    std::optional<Account> account = context_.store.FindAccount(fields_[0]);
    if (!account || !VerifySecret(fields_[1], account->passwordHash)) {
        return std::nullopt;
    }
    return account;
}

std::optional<Account> ScriptCall::AuthenticatePayment(std::optional<std::size_t> kindFieldCount,
                                                       std::string& refusal) const {
    if (kindFieldCount && fields_.size() != *kindFieldCount) {
        refusal = MalformedRequestWord;
        return std::nullopt;
    }
    std::optional<Account> account = Authenticate();
    if (!account) {
        refusal = LoginFailedWord;
        return std::nullopt;
    }
    if (fields_.size() < 3 || !VerifySecret(fields_[2], account->paymentHash)) {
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
