#include "scripts/Routes.h"

#include "scripts/Scripts.h"

namespace velmora::service {

// Every script is one line here: its name, its operation field counts and its handler.
const std::vector<Route>& ScriptRoutes() {
    static const std::vector<Route> routes = {
        // Accounts
        {"denglu.php", 4, Login},
        {"shuaxin.php", 2, Refresh},
        {"zx.php", 2, Logout},
        {"xgmm.php", 3, ChangeLoginPassword},
        {"xgzfmm.php", 4, ChangePaymentPassword},
        {"shezhixinqing.php", 3, SetMood},
        // Registration and recovery (zhyzm.php, the picture code, is a page of its own)
        {"zcyzm.php", 1, SendRegistrationCode},
        {"zhuce.php", 6, Register},
        {"zhmm.php", 3, RecoverPasswords},
        // Sign-ins
        {"qiandao.php", 3, SignIn},
        {"moshi.php", 3, SetSignInMode},
        {"qiandaojilu.php", 2, SignInHistory},
        // Avatar: the client sends it unsigned
        {"touxiang.php", 3, UploadAvatar, Signing::Unsigned},
        // Recharge orders
        {"chaxunjinhuojia.php", {5, 6}, QueryPrice},
        {"chongzhijiekou.php", {7, 8, 9}, PlaceOrder},
        // Verification queries
        {"bianminchaxun.php", {5, 6, 7}, SubmitQuery},
        // Funds
        {"jiakuan.php", 5, RequestTopUp},
        {"chaxunkaxinxi.php", 3, LookUpCard},
        {"bdyhk.php", 5, BindCard},
        {"tixian.php", 4, Withdraw},
        {"zhuanru.php", 3, TransferIn},
        {"zhuanchu.php", 3, TransferOut},
        // Service levels
        {"yanzhengdyj.php", 3, CheckVoucher},
        {"kaitong.php", 4, OpenLevel},
        {"shengji.php", 4, UpgradeLevel},
        // Records
        {"chaxun.php", 7, ListRecords},
    };
    return routes;
}

}  // namespace velmora::service
