#include "ScriptCall.h"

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

}  // namespace velmora::service
