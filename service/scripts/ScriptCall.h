#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/ServiceContext.h"

namespace velmora::service {

// One call of a script: its checked fields and the service around it.
class ScriptCall {
public:
    // `client`: the address the request came from (wrong password guesses are counted by it).
    ScriptCall(ServiceContext& context, std::vector<std::string> fields, std::string session,
               std::string client = {});

    // Field `number` (from 1, the first after "zb_"), UTF-8.
    const std::string& field(std::size_t number) const { return fields_.at(number - 1); }
    std::size_t fieldCount() const { return fields_.size(); }

    // The picture-code session named by the request's cookie; empty without one.
    const std::string& session() const { return session_; }

    // The account named by field 1 when field 2 is its login password; none otherwise (an
    // unknown name and a wrong password look the same to the caller). A password accepted a
    // short while ago is checked against its kept digest (PasswordCache), any other by the slow
    // hash; an unknown name pays the slow hash too, so the two take the same time. Throws
    // GuessesLocked, without checking, while the account or the client address has guessed
    // wrong too often; every wrong password counts.
    std::optional<Account> Authenticate() const;
    // Whether `secret` is the account's payment password, checked (and counted) the same way.
    bool IsPaymentPassword(const Account& account, std::string_view secret) const;

    // The first checks of a script that spends the account's credit, in the order their
    // refusals are given: a field count that does not fit the kind (`kindFieldCount` is none
    // for a kind the script does not know), the login, the payment password in field 3, and
    // last an unknown kind. Gives the account, or sets `refusal` and gives none.
    std::optional<Account> AuthenticatePayment(std::optional<std::size_t> kindFieldCount,
                                               std::string& refusal) const;

    ServiceContext& context() const { return context_; }
    Store& store() const { return context_.store; }
    SmsOutbox& outbox() const { return context_.outbox; }
    Clock& clock() const { return context_.clock; }
    std::int64_t now() const { return context_.clock.now(); }

private:
    ServiceContext& context_;
    std::vector<std::string> fields_;
    std::string session_;
    std::string client_;
};

}  // namespace velmora::service
