// The login and refresh answers, read into the account record and shown as the panes show them.
#include <QString>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "protocol/Response.h"
#include "shell/AccountState.h"
#include "shell/Constants.h"

// Every check below must hold for any bytes at all, since the answer is built straight from raw
// input, with fields that may be missing, extra or garbled.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    const ServerResponse answer =
        ServerResponse::FromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    AccountState account;
    LoadAccountState(account, answer);
    // Each amount the login fills must stay within Money::MaxFen in absolute value and format to
    // non-empty text both ways.
    for (const Money amount :
         {account.AccountFunds, account.FrozenCredit, account.WithdrawingFunds,
          account.AvailableCredit, account.TransferringCredit, account.SignInIncomeTotal}) {
        FUZZ_CHECK(amount.Abs().fen() <= Money::MaxFen);
        FUZZ_CHECK(!FormatAmount(amount).isEmpty());
        FUZZ_CHECK(!ShortestAmount(amount).isEmpty());
    }
    // The level name and service manager QQ must equal fields 3 and 36 unchanged.
    FUZZ_CHECK(account.LevelName == QString::fromStdString(answer.field(3)));
    FUZZ_CHECK(account.ServiceManagerQq == QString::fromStdString(answer.field(36)));

    // The refresh reads into the already loaded record; its funds must stay in range.
    LoadRefreshedAccountState(account, answer);
    FUZZ_CHECK(account.AccountFunds.Abs().fen() <= Money::MaxFen);
    // For each n from 0 to 4, the fee chosen must not exceed EnterpriseFlagshipFee.
    for (int n = 0; n <= 4; ++n) {
        FUZZ_CHECK(SelectUpgradeTargetFee(account, n) <= EnterpriseFlagshipFee);
    }
    return 0;
}
