// Service levels: the feature list per level, the upgrade targets per level, the voucher of the
// service opening, and the way back to the login pane.
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include "ClientFixture.h"
#include "account/LoginPane.h"
#include "centre/FeaturePane.h"
#include "centre/PersonalCentrePane.h"
#include "centre/ServiceOpeningPane.h"
#include "centre/UpgradePane.h"
#include "funds/FundManagementPane.h"
#include "shell/Session.h"
#include "ui/HintEdit.h"
#include "ui/SkinCheckBox.h"
#include "ui/SkinLabel.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinPictureButton.h"
#include "ui/SkinRadioButton.h"

namespace velmora::testing {
namespace {

// Each test starts from freshly built windows; LogIn then puts the account at a chosen level and
// funds and opens the user centre, so the feature, upgrade and service-opening panes show that
// level's state.
class ServiceLevelTest : public ClientFixture {
protected:
    void SetUp() override { BuildWindows(); }

    void LogIn(const QString& level, Money funds = 4990.5_yuan) {
        // The funds are set after the sample fields are filled, so the amount given here, 4990.5
        // by default, is the one the panes get when ApplyAccountState pushes the account to them.
        FillAccount(SampleLoginFields(level));
        account.AccountFunds = funds;
        ApplyAccountState(context);
        SetPaneSessionState(context, false);
        // Navigation never hides the login pane (see ShellTest), so LogIn hides it itself before
        // selecting the centre.
        panes().login->hide();
        SelectNavigation(context, NavPane::Centre);
    }

    FeaturePane& features() { return *panes().feature; }
    UpgradePane& upgrade() { return *panes().upgrade; }
    ServiceOpeningPane& opening() { return *panes().serviceOpening; }

    // Ticks a toolkit check box as a click would, and lets the pane see the click.
    static void Tick(SkinCheckBox* box) {
        // The click lands 6 pixels in from the inner box's left edge, halfway down it; a second
        // Tick on the same box unticks it, which the voucher tests use.
        QTest::mouseClick(box->checkBox(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(6, box->checkBox()->height() / 2));
    }
};

// Each case gives, per level, one '1' or '0' per permission row and how many leading services are
// enabled; for EnterpriseCustom, "1111110" ticks rows 0 to 5 but not row 6, and servicesOn 2
// enables services 0 and 1 only.
TEST_F(ServiceLevelTest, TheFeatureListFollowsTheLevel) {
    const struct {
        const QString& level;
        const char* ticked;  // one character per permission row
        int servicesOn;
    } cases[] = {
        {Level::Personal, "1000000", 0},           {Level::Professional, "1111010", 0},
        {Level::EnterpriseStandard, "1111110", 1}, {Level::EnterpriseCustom, "1111110", 2},
        {Level::EnterpriseFlagship, "1111111", 4},
    };
    // LogIn runs again for every case on the same windows, so each level's state must fully
    // replace the one before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level.toStdString());
        LogIn(c.level);
        EXPECT_EQ(features().levelLabel()->text(), c.level);
        for (int row = 0; row < FeaturePane::PermissionCount; ++row) {
            EXPECT_EQ(features().isTicked(row), c.ticked[row] == '1') << row;
        }
        for (int n = 0; n < FeaturePane::ServiceCount; ++n) {
            const auto service = static_cast<FeaturePane::Service>(n);
            // Enabled services always form a prefix: with servicesOn 1, only service 0 is enabled.
            const bool on = n < c.servicesOn;
            EXPECT_EQ(features().serviceButton(service)->isEnabled(), on) << n;
            // A disabled service shows the refusal text in red (189, 0, 0); an enabled one shows a
            // status ending in "中" in blue (0, 136, 255).
            if (!on) {
                EXPECT_EQ(features().statusLabel(service)->text(),
                          QStringLiteral("未开通该功能权限"));
                EXPECT_EQ(features().statusLabel(service)->textColour(), QColor(189, 0, 0));
            } else {
                // The sample account's shops and apps are not built yet ("无").
                EXPECT_TRUE(features().statusLabel(service)->text().endsWith(QStringLiteral("中")));
                EXPECT_EQ(features().statusLabel(service)->textColour(), QColor(0, 136, 255));
            }
        }
    }
}

// At flagship level every service is enabled. Without a shop address, opening the PC shop only
// prompts; once addresses are applied, the PC shop opens its address and the Android app copies
// its address to the clipboard with a notice.
TEST_F(ServiceLevelTest, FeatureLinksOpenOrCopyTheirAddresses) {
    LogIn(Level::EnterpriseFlagship);
    features().OpenFeatureLink(FeaturePane::PcShop);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("商城正在架设中,暂未生效,请尽快与客服专员联系"));
    account.ShopAddress = QStringLiteral("http://shop.example/qijian01");
    account.AndroidAppAddress = QStringLiteral("http://apps.example/a.apk");
    // The panes see the new addresses only after ApplyAccountState pushes them again.
    ApplyAccountState(context);
    EXPECT_EQ(features().statusLabel(FeaturePane::PcShop)->text(), QStringLiteral("商城架设完成"));
    features().OpenFeatureLink(FeaturePane::PcShop);
    // A list holding just this one address also shows that the first call, made before the address
    // existed, opened nothing.
    EXPECT_EQ(prompter.openedUrls, QStringList{"http://shop.example/qijian01"});
    features().OpenFeatureLink(FeaturePane::AndroidApp);
    EXPECT_EQ(prompter.clipboard, QStringLiteral("http://apps.example/a.apk"));
    EXPECT_TRUE(prompter.lastText().startsWith(QStringLiteral("安卓应用下载地址已复制到剪贴板")));
    EXPECT_EQ(prompter.last()->title, QStringLiteral("提示"));
}

// Each case gives, for targets 1 to 3, whether the button is enabled, which target starts selected
// and its price. The selected target is always the lowest enabled one: EnterpriseStandard "011"
// disables target 1, selects target 2 and shows 900元. The selected target is drawn pink (255, 128,
// 192) and the others grey.
TEST_F(ServiceLevelTest, UpgradeTargetsFollowTheLevel) {
    const struct {
        const QString& level;
        const char* enabled;  // one character per target
        int selected;
        const char* price;
    } cases[] = {
        {Level::Professional, "111", 1, "1600元"},
        {Level::EnterpriseStandard, "011", 2, "900元"},
        {Level::EnterpriseCustom, "001", 3, "1500元"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level.toStdString());
        LogIn(c.level);
        EXPECT_EQ(upgrade().levelLabel()->text(), c.level);
        for (int n = 1; n <= 3; ++n) {
            EXPECT_EQ(upgrade().targetButton(n)->isEnabled(), c.enabled[n - 1] == '1') << n;
            EXPECT_EQ(upgrade().targetButton(n)->textColour(),
                      n == c.selected ? QColor(255, 128, 192) : QColor(96, 96, 96));
        }
        EXPECT_EQ(upgrade().selectedTarget(), c.selected);
        EXPECT_EQ(upgrade().priceLabel()->text(), QString::fromUtf8(c.price));
        // The balance is the same in every case because LogIn's default funds of 4990.5 apply to
        // each.
        EXPECT_EQ(upgrade().balanceLabel()->text(), QStringLiteral("账户可用余额为 4990.5 元"));
    }
}

TEST_F(ServiceLevelTest, AnUpgradeAsksSendsAndReturnsToTheLogin) {
    LogIn(Level::EnterpriseCustom);
    // The upgrade button stays disabled until the agreement box is ticked.
    EXPECT_FALSE(upgrade().upgradeButton()->isEnabled());
    Tick(upgrade().agreementBox());
    ASSERT_TRUE(upgrade().upgradeButton()->isEnabled());

    // A refusal keeps the button.
    transport.answer("shengji.php", "账户余额不足");
    prompter.skinResults = {MessageResult::Ok};
    upgrade().UpgradeService();
    // Two messages: the confirmation question answered Ok, then the server's reply shown as it
    // came.
    ASSERT_EQ(prompter.messages.size(), 2u);
    // The question rests on "确认", the left one of its two buttons.
    EXPECT_TRUE(prompter.messages.front().focusLeft);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("账户余额不足"));
    EXPECT_TRUE(upgrade().upgradeButton()->isEnabled());
    EXPECT_TRUE(account.LoggedIn);
    const auto sent = transport.exchangesWith("shengji.php");
    ASSERT_EQ(sent.size(), 1u);
    // The first and last fields are dropped. The middle ones are the sample account name and
    // password, the action word and the target; from EnterpriseCustom the only target is the
    // flagship.
    EXPECT_EQ(std::vector<std::string>(sent[0].fields.begin() + 1, sent[0].fields.end() - 1),
              (std::vector<std::string>{"demo02", "secret", "升级", "企业旗舰版"}));

    // With a success reply and Ok for both the question and the notice, the account is logged out,
    // the login pane shows again and the personal centre is hidden.
    transport.setAnswer("shengji.php", "成功");
    prompter.skinResults = {MessageResult::Ok, MessageResult::Ok};
    upgrade().UpgradeService();
    EXPECT_EQ(prompter.lastText(), QStringLiteral("升级成功,点击确认重新登录"));
    EXPECT_FALSE(account.LoggedIn);
    EXPECT_TRUE(panes().login->isVisible());
    EXPECT_FALSE(panes().personalCentre->isVisible());
}

TEST_F(ServiceLevelTest, TooLittleFundsLeadToTheTopUp) {
    // 1599.99 is one cent below the Professional price of 1600元, so nothing is sent to
    // shengji.php. The top-up offer, answered Ok, opens fund management at tab 1.
    LogIn(Level::Professional, 1599.99_yuan);
    Tick(upgrade().agreementBox());
    prompter.skinResults = {MessageResult::Ok};
    upgrade().UpgradeService();
    EXPECT_EQ(prompter.lastText(), QStringLiteral("账户余额不足,点击确认进入账户余额充值界面"));
    EXPECT_EQ(transport.count("shengji.php"), 0u);
    EXPECT_TRUE(panes().fundManagement->isVisible());
    EXPECT_EQ(panes().fundManagement->selectedTab(), 1);
}

TEST_F(ServiceLevelTest, TheVoucherMustBeVerifiedAndLowersThePrice) {
    // Personal level opens at 990元 with 690 in funds. The voucher goes from None to Entered when
    // its box is ticked, and to Verified only after a success reply; while it is ticked, opening
    // needs Verified.
    LogIn(Level::Personal, 690_yuan);
    EXPECT_EQ(opening().feeLabel()->text(), QStringLiteral("990元"));
    EXPECT_EQ(opening().openButton()->text(), QStringLiteral("990元   开通"));
    EXPECT_EQ(opening().accountBox()->value(), QStringLiteral("demo02"));
    Tick(opening().agreementBox());
    ASSERT_TRUE(opening().openButton()->isEnabled());

    // Without a voucher 690 is too little.
    prompter.skinResults = {MessageResult::Cancel};
    opening().OpenService();
    EXPECT_EQ(prompter.lastText(), QStringLiteral("账户余额不足,点击确认进入账户余额充值界面"));

    Tick(opening().voucherBox());
    EXPECT_EQ(opening().voucher(), ServiceOpeningPane::Voucher::Entered);
    EXPECT_FALSE(opening().useButton()->isHidden());
    // While the voucher box is ticked but not verified, opening is refused with a request to
    // verify first.
    opening().OpenService();
    EXPECT_EQ(prompter.lastText(), QStringLiteral("请先验证现金抵用卷"));
    // With no code entered, verifying is refused with a prompt instead.
    opening().VerifyVoucher();
    EXPECT_EQ(prompter.lastText(), QStringLiteral("请输入正确的现金抵用卷密码"));

    opening().voucherCode()->setValue(QStringLiteral("VC-1"));
    transport.answer("yanzhengdyj.php", "失败");
    opening().VerifyVoucher();
    EXPECT_EQ(prompter.lastText(),
              QStringLiteral("未找到相关信息,或现金抵用卷已被使用,请确认后重新输入"));
    // A failure reply leaves the voucher Entered, so the code can be changed and verified again.
    EXPECT_EQ(opening().voucher(), ServiceOpeningPane::Voucher::Entered);

    transport.setAnswer("yanzhengdyj.php", "成功");
    opening().VerifyVoucher();
    EXPECT_EQ(prompter.last()->title, QStringLiteral("恭喜"));
    EXPECT_EQ(opening().voucher(), ServiceOpeningPane::Voucher::Verified);
    // Once verified, the button shows 690元, which the 690 in funds now covers.
    EXPECT_EQ(opening().openButton()->text(), QStringLiteral("690元   开通"));

    // 690 now covers the price; the voucher goes with the opening.
    transport.answer("kaitong.php", "成功");
    prompter.skinResults = {MessageResult::Ok, MessageResult::Ok};
    opening().OpenService();
    const auto sent = transport.exchangesWith("kaitong.php");
    ASSERT_EQ(sent.size(), 1u);
    // The voucher code takes the field where the upgrade sent its action word.
    EXPECT_EQ(std::vector<std::string>(sent[0].fields.begin() + 1, sent[0].fields.end() - 1),
              (std::vector<std::string>{"demo02", "secret", "VC-1", "kt"}));
    EXPECT_EQ(prompter.lastText(), QStringLiteral("开通成功,点击确认重新登录"));
    EXPECT_FALSE(account.LoggedIn);
    EXPECT_TRUE(panes().login->isVisible());
}

// Unticking a verified voucher resets it to None and restores 990元. Ticking again needs a new
// verification, and the last Tick leaves the box unticked, so the opening goes without a voucher.
// With 2000 in funds the request is sent; its refusal is shown and the account stays logged in.
TEST_F(ServiceLevelTest, UntickingTheVoucherRestoresTheFullPriceAndSendsWu) {
    LogIn(Level::Personal, 2000_yuan);
    Tick(opening().agreementBox());
    Tick(opening().voucherBox());
    opening().voucherCode()->setValue(QStringLiteral("VC-1"));
    transport.answer("yanzhengdyj.php", "成功");
    opening().VerifyVoucher();
    Tick(opening().voucherBox());  // unticked
    EXPECT_EQ(opening().voucher(), ServiceOpeningPane::Voucher::None);
    EXPECT_EQ(opening().openButton()->text(), QStringLiteral("990元   开通"));
    Tick(opening().voucherBox());  // ticked again: verify again
    EXPECT_EQ(opening().voucher(), ServiceOpeningPane::Voucher::Entered);
    Tick(opening().voucherBox());

    transport.answer("kaitong.php", "余额不足");
    prompter.skinResults = {MessageResult::Ok, MessageResult::Ok};
    opening().OpenService();
    const auto sent = transport.exchangesWith("kaitong.php");
    ASSERT_EQ(sent.size(), 1u);
    // Index 3 is the voucher field: fields 1 and 2 hold the account and password, as the earlier
    // field comparisons show.
    EXPECT_EQ(sent[0].fields.at(3), "wu");
    EXPECT_EQ(prompter.lastText(), QStringLiteral("余额不足"));
    EXPECT_TRUE(account.LoggedIn);
    EXPECT_TRUE(opening().openButton()->isEnabled());
}

}  // namespace
}  // namespace velmora::testing
