#pragma once

#include "server/ScriptRegistry.h"

namespace velmora::service {

// Each group of scripts registers its handlers here; a new script is a handler in its group's
// file and one line in that group's function.
// denglu, shuaxin, zx, xgmm, xgzfmm, shezhixinqing
void RegisterAccountScripts(ScriptRegistry& registry);
void RegisterRegistrationScripts(ScriptRegistry& registry);  // zcyzm, zhuce
void RegisterRecoveryScripts(ScriptRegistry& registry);      // zhmm (zhyzm is a picture)
void RegisterSignInScripts(ScriptRegistry& registry);        // qiandao, moshi, qiandaojilu
void RegisterAvatarScripts(ScriptRegistry& registry);        // touxiang
void RegisterRechargeScripts(ScriptRegistry& registry);      // chaxunjinhuojia, chongzhijiekou
void RegisterQueryScripts(ScriptRegistry& registry);         // bianminchaxun
// jiakuan, chaxunkaxinxi, bdyhk, tixian, zhuanru, zhuanchu
void RegisterFundScripts(ScriptRegistry& registry);
void RegisterLevelScripts(ScriptRegistry& registry);   // yanzhengdyj, kaitong, shengji
void RegisterRecordScripts(ScriptRegistry& registry);  // chaxun

inline void RegisterAllScripts(ScriptRegistry& registry) {
    RegisterAccountScripts(registry);
    RegisterRegistrationScripts(registry);
    RegisterRecoveryScripts(registry);
    RegisterSignInScripts(registry);
    RegisterAvatarScripts(registry);
    RegisterRechargeScripts(registry);
    RegisterQueryScripts(registry);
    RegisterFundScripts(registry);
    RegisterLevelScripts(registry);
    RegisterRecordScripts(registry);
}

}  // namespace velmora::service
