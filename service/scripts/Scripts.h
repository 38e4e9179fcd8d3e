#pragma once

#include <string>

#include "scripts/ScriptCall.h"

namespace velmora::service {

// The script handlers, by the file of their group. Each takes the call's checked fields and
// gives its answer as UTF-8 text; Routes.cpp ties them to the scripts' names.

// AccountScripts.cpp
std::string Login(ScriptCall& call);
std::string Refresh(ScriptCall& call);
std::string Logout(ScriptCall& call);
std::string ChangeLoginPassword(ScriptCall& call);
std::string ChangePaymentPassword(ScriptCall& call);
std::string SetMood(ScriptCall& call);

// RegistrationScripts.cpp
std::string SendRegistrationCode(ScriptCall& call);
std::string Register(ScriptCall& call);

// RecoveryScripts.cpp (the picture code itself is RecoveryPicture.h)
std::string RecoverPasswords(ScriptCall& call);

// SignInScripts.cpp
std::string SignIn(ScriptCall& call);
std::string SetSignInMode(ScriptCall& call);
std::string SignInHistory(ScriptCall& call);

// AvatarScripts.cpp
std::string UploadAvatar(ScriptCall& call);

// RechargeScripts.cpp
std::string QueryPrice(ScriptCall& call);
std::string PlaceOrder(ScriptCall& call);

// QueryScripts.cpp
std::string SubmitQuery(ScriptCall& call);

// FundScripts.cpp
std::string RequestTopUp(ScriptCall& call);
std::string LookUpCard(ScriptCall& call);
std::string BindCard(ScriptCall& call);
std::string Withdraw(ScriptCall& call);
std::string TransferIn(ScriptCall& call);
std::string TransferOut(ScriptCall& call);

// LevelScripts.cpp
std::string CheckVoucher(ScriptCall& call);
std::string OpenLevel(ScriptCall& call);
std::string UpgradeLevel(ScriptCall& call);

// RecordScripts.cpp
std::string ListRecords(ScriptCall& call);

}  // namespace velmora::service
