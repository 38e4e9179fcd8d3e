/*
 * Tests how the sign-in line is chosen from three account flags and the offered amount. The choice
 * gives the line's ending text and its width, whether the sign-in button is allowed, and the
 * amount to show.
 */
#include <gtest/gtest.h>

#include "centre/SignInLine.h"

namespace velmora {
namespace {

// Once sign-in is disabled, the other two flags no longer matter: all four disabled rows get the
// manual ending, width 465 and no button. Only the enabled, not yet signed in, manual row allows
// the button.
TEST(ChooseSignInLine, FollowsTheFlags) {
    const struct {
        bool enabled;
        bool signedToday;
        bool automatic;
        const char* ending;
        int width;
        bool allowed;
    } rows[] = {
        {true, true, true, "您今日已自动签到领取", 460, false},
        {true, true, false, "您今日已手动签到领取", 460, false},
        {true, false, true, "今日9点前将自动签到领取", 471, false},
        {true, false, false, "您当前共可手动签到领取", 465, true},
        {false, false, false, "您当前共可手动签到领取", 465, false},
        {false, true, true, "您当前共可手动签到领取", 465, false},
        {false, true, false, "您当前共可手动签到领取", 465, false},
        {false, false, true, "您当前共可手动签到领取", 465, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.enabled << row.signedToday << row.automatic);
        const SignInLine line =
            ChooseSignInLine(row.enabled, row.signedToday, row.automatic, QStringLiteral("0.5"));
        EXPECT_EQ(line.text, SignInLinePrefix + QString::fromUtf8(row.ending));
        EXPECT_EQ(line.width, row.width);
        EXPECT_EQ(line.signInAllowed, row.allowed);
        EXPECT_EQ(line.amount, QStringLiteral("0.5"));
    }
    EXPECT_EQ(SignInLinePrefix,
              QStringLiteral("根据您昨日商城/APP/PC/全部缴费统计，与今日预缴费统计，"));
}

// An amount is shown as the service wrote it only when it is a plain decimal of at least one fen.
// Anything smaller, negative, empty or not a plain number shows 0 and disables the button, even
// though every flag here allows sign-in.
TEST(ChooseSignInLine, AnAmountNotWorthClaimingBecomesZeroAndClosesTheButton) {
    const struct {
        const char* amount;
        const char* shown;
        bool allowed;
    } cases[] = {
        {"0.5", "0.5", true},
        {"12", "12", true},
        {"0.01", "0.01", true},
        {"0.010", "0.010", true},  // shown as the service wrote it
        {"0.00", "0", false},
        {"0", "0", false},
        {"", "0", false},
        {"-3", "0", false},
        {"-0.01", "0", false},
        // A fraction of a fen is no amount to claim.
        {"0.0000002", "0", false},
        {"0.009", "0", false},
        {"abc", "0", false},
        {"nan", "0", false},
        {"1e3", "0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        const SignInLine line = ChooseSignInLine(true, false, false, QString::fromUtf8(c.amount));
        EXPECT_EQ(line.amount, QString::fromUtf8(c.shown));
        EXPECT_EQ(line.signInAllowed, c.allowed);
        EXPECT_EQ(line.width, 465);  // the amount never changes the text
    }
}

}  // namespace
}  // namespace velmora
