// Panes build their controls when first shown. What the shell wrote before then (the account
// record, the session look) must be written at build time in the same order, so a pane looks the
// same whenever it was built.
#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ClientFixture.h"
#include "account/LoginPane.h"
#include "account/PasswordChangePane.h"
#include "account/RegisterPane.h"
#include "app/ClientWindows.h"
#include "centre/FeaturePane.h"
#include "centre/FundsOverviewPane.h"
#include "centre/PersonalCentrePane.h"
#include "centre/ServiceOpeningPane.h"
#include "centre/UpgradePane.h"
#include "funds/CreditTransferPane.h"
#include "funds/FundManagementPane.h"
#include "funds/WithdrawalPane.h"
#include "protocol/Gbk.h"
#include "protocol/Response.h"
#include "queries/VerificationPane.h"
#include "recharge/GameCardPane.h"
#include "recharge/RechargePane.h"
#include "records/AccountRecordsPane.h"
#include "records/StatisticsPane.h"
#include "shell/Pane.h"
#include "shell/Session.h"
#include "tools/ToolsPane.h"

namespace velmora::testing {
namespace {

// A pane that notes what was written into it, and when.
class NotingPane final : public Pane {
public:
    // A 10-by-10 rectangle is enough here, since this test compares only the order of the noted
    // writes and never how the pane looks.
    NotingPane(ClientContext& context, QWidget* parent)
        : Pane(context, parent, QRect(0, 0, 10, 10)) {}
    // Holds one tag per hook call, in call order, so a case can compare the whole history with its
    // expected list.
    std::vector<std::string> writes;

protected:
    // Each hook only appends its tag, so the vector shows which writes the base class passed on
    // and where they fell relative to the build.
    void BuildControls() override { writes.push_back("build"); }
    void WriteAccountState() override { writes.push_back("account"); }
    void WriteSessionState(bool loggedOut) override {
        writes.push_back(loggedOut ? "logged-out" : "logged-in");
    }
};

// Show and Ensure are the two ways a case can trigger the build; LoggedIn and LoggedOut both go
// through SetSessionState.
enum class Step { Account, LoggedIn, LoggedOut, Show, Ensure };

// Steps are applied in order to a fresh pane; writes is the exact tag list expected afterwards,
// "build" included.
struct WriteCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> writes;
};

class PaneBuildingTest : public ClientFixture {};

TEST_F(PaneBuildingTest, WhatTheShellWroteBeforeTheBuildIsWrittenAtItInTheSameOrder) {
    // The expectations set the replay rule: a record written before the build comes first, then
    // only the latest look, then the record again if it was written after the look. For example,
    // LoggedIn, Account, Show gives build, account, logged-in, account. In the last case the pane
    // is built at Ensure, so the writes go straight through and the trailing Account lands after
    // Show.
    const WriteCase cases[] = {
        {"built on first show, nothing written before", {Step::Show}, {"build"}},
        {"built when first asked for", {Step::Ensure, Step::Show}, {"build"}},
        {"the login: record, then the look",
         {Step::Account, Step::LoggedIn, Step::Show},
         {"build", "account", "logged-in"}},
        {"a record written after the look is written after it again",
         {Step::LoggedIn, Step::Account, Step::Show},
         {"build", "account", "logged-in", "account"}},
        {"a logout after the login leaves the logged-out look last",
         {Step::Account, Step::LoggedIn, Step::LoggedOut, Step::Show},
         {"build", "account", "logged-out"}},
        {"only the last look is written",
         {Step::LoggedOut, Step::LoggedIn, Step::Show},
         {"build", "logged-in"}},
        {"once built, every write goes through at once",
         {Step::Ensure, Step::Account, Step::LoggedIn, Step::Show, Step::Account},
         {"build", "account", "logged-in", "account"}},
    };
    // Each case gets its own parent and pane, so no write or build carries over from an earlier
    // case.
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The parent is declared before the pane, so the pane is destroyed first and leaves its
        // parent. In the other order, the parent would delete a stack object.
        QWidget parent;
        NotingPane pane(context, &parent);
        EXPECT_FALSE(pane.IsBuilt());
        for (Step step : c.steps) {
            switch (step) {
                case Step::Account:
                    pane.ApplyAccountState();
                    break;
                case Step::LoggedIn:
                case Step::LoggedOut:
                    // The argument means logged out, so only Step::LoggedOut passes true.
                    pane.SetSessionState(step == Step::LoggedOut);
                    break;
                case Step::Show:
                    pane.show();
                    break;
                case Step::Ensure:
                    pane.EnsureBuilt();
                    break;
            }
        }
        // Every case ends with a Show or an Ensure, so the pane must be built by now.
        EXPECT_TRUE(pane.IsBuilt());
        EXPECT_EQ(pane.writes, c.writes);
    }
}

// Every pane of the main window, by name.
struct PaneOf {
    const char* name;
    // Reads one pointer out of a Panes set, so the same table serves both the fixture's windows
    // and the early set below.
    std::function<Pane*(Panes&)> get;
};

// Seventeen entries, in no required order.
const PaneOf kPanes[] = {
    {"personal centre", [](Panes& p) -> Pane* { return p.personalCentre; }},
    {"recharge", [](Panes& p) -> Pane* { return p.recharge; }},
    {"statistics", [](Panes& p) -> Pane* { return p.statistics; }},
    {"verification", [](Panes& p) -> Pane* { return p.verification; }},
    {"account records", [](Panes& p) -> Pane* { return p.accountRecords; }},
    {"tools", [](Panes& p) -> Pane* { return p.tools; }},
    {"login", [](Panes& p) -> Pane* { return p.login; }},
    {"registration", [](Panes& p) -> Pane* { return p.registration; }},
    {"feature", [](Panes& p) -> Pane* { return p.feature; }},
    {"funds overview", [](Panes& p) -> Pane* { return p.fundsOverview; }},
    {"service opening", [](Panes& p) -> Pane* { return p.serviceOpening; }},
    {"upgrade", [](Panes& p) -> Pane* { return p.upgrade; }},
    {"password change", [](Panes& p) -> Pane* { return p.passwordChange; }},
    {"fund management", [](Panes& p) -> Pane* { return p.fundManagement; }},
    {"withdrawal", [](Panes& p) -> Pane* { return p.withdrawal; }},
    {"credit transfer", [](Panes& p) -> Pane* { return p.creditTransfer; }},
    {"game card", [](Panes& p) -> Pane* { return p.gameCard; }},
};

// What the login writes into the panes, as the login pane does it.
void LogIn(ClientContext& context, const QStringList& fields) {
    // The fields are joined with the separator, turned into GBK bytes and parsed as a server
    // answer, just as the login answer arrives. The user name comes from field 1;
    // QStringList::value gives an empty string if that field is absent. The record is applied
    // before the logged-in look, matching the "record, then the look" case above.
    LoadAccountState(
        context.account,
        ServerResponse::FromBytes(Utf8ToGbk(fields.join(QStringLiteral("#<>#")).toStdString())));
    context.account.UserName = fields.value(1);
    context.account.LoggedIn = true;
    ApplyAccountState(context);
    SetPaneSessionState(context, false);
}

TEST_F(PaneBuildingTest, OnlyThePanesShownAtStartAreBuilt) {
    BuildWindows();
    for (const PaneOf& pane : kPanes) {
        SCOPED_TRACE(pane.name);
        // After BuildWindows, only the login pane is expected to be built; comparing each pointer
        // with the login pointer picks the one entry that must be true.
        EXPECT_EQ(pane.get(panes())->IsBuilt(), pane.get(panes()) == panes().login);
    }
}

// The early set is built before the login, so it takes the writes directly; the late set receives
// them unbuilt and must replay them at EnsureBuilt. The two must then grab to equal images.
TEST_F(PaneBuildingTest, APaneBuiltAfterTheLoginLooksAsOneBuiltBeforeIt) {
    // Built late: the login is written into panes that were never shown.
    BuildWindows();
    // Built early: a second window set whose every pane is built before the login.
    AccountState earlyAccount;
    // This context has its own AccountState and panes, but shares endpoints, transport, prompter
    // and clock with the fixture, so logging in one set leaves the other's record untouched.
    ClientContext early{earlyAccount, context.endpoints, transport, prompter, clock, {}};
    // The unique_ptr deletes the early window when the test ends.
    std::unique_ptr<MainWindow> earlyWindow(BuildClientWindows(early));
    for (const PaneOf& pane : kPanes) {
        pane.get(early.panes)->EnsureBuilt();
    }

    // Both sets log in with the same fields, so any difference in their looks comes from when they
    // were built.
    const QStringList fields = SampleLoginFields(QStringLiteral("企业旗舰版"));
    LogIn(early, fields);
    LogIn(context, fields);
    for (const PaneOf& pane : kPanes) {
        SCOPED_TRACE(pane.name);
        Pane* late = pane.get(panes());
        // This is where the late pane builds and replays the login writes; the early pane was
        // built before the login.
        late->EnsureBuilt();
        const QImage lateLook = late->grab().toImage();
        const QImage earlyLook = pane.get(early.panes)->grab().toImage();
        // Two null images would compare equal, so the grab is first required to be non-null.
        EXPECT_FALSE(lateLook.isNull());
        EXPECT_TRUE(lateLook == earlyLook);
    }
}

}  // namespace
}  // namespace velmora::testing
