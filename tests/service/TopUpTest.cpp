// jiakuan.php and the payment pages: a top-up is a link to a page of the outside site, whose
// confirmation credits the account's funds exactly once.
#include <httplib.h>

#include <atomic>
#include <cctype>
#include <regex>
#include <set>
#include <thread>

#include "ServiceFixture.h"
#include "rules/Money.h"
#include "rules/PasswordHash.h"

namespace velmora::service::testing {
namespace {

// Each helper works on the fixture's running service. The payment-page helpers talk to its outside
// port directly with httplib, not through the client's transport.
class TopUpTest : public ServiceTest {
protected:
    std::string TopUp(const std::string& user, const std::string& channel,
                      const std::string& amount, const std::string& password = "demo1234") {
        // The last field "1" is required; any other value is refused with "参数错误".
        return Call("jiakuan.php", {user, password, channel, amount, "1"}).answer.text();
    }

    // The payment link of an answer: the whole answer, or field 2 of a quick-pay answer.
    static std::string LinkOf(const std::string& answer) {
        const std::string prefix = "成功#<>#";
        // A quick-pay (kuaijie) answer is "成功#<>#" followed by the link; every other channel
        // answers with the bare link.
        return answer.starts_with(prefix) ? answer.substr(prefix.size()) : answer;
    }

    // The link's path on the outside site.
    static std::string PathOf(const std::string& link) { return link.substr(link.find("/pay/")); }

    // The link's top-up number and token.
    static std::pair<std::string, std::string> NumberAndToken(const std::string& link) {
        const std::string path = PathOf(link);
        const std::size_t slash = path.rfind('/');
        // For a path like "/pay/<16 digits>/<32 hex>", substr(5) skips "/pay/", so the number runs
        // up to the last slash and the token follows it.
        return {path.substr(5, slash - 5), path.substr(slash + 1)};
    }

    httplib::Result GetPage(const std::string& path) {
        httplib::Client client("127.0.0.1", service().outsidePort());
        return client.Get(path.c_str());
    }

    // A new client is made for each call, so the threads of ConfirmationsAtOnceCreditOnce each use
    // their own connection.
    httplib::Result Confirm(const std::string& path) {
        httplib::Client client("127.0.0.1", service().outsidePort());
        return client.Post(path.c_str(), "pay=1", "application/x-www-form-urlencoded");
    }

    std::vector<velmora::service::TopUp> TopUpsOf(const std::string& name) {
        // The account's top-ups as the store holds them; the tests take back() as the newest.
        return store().TopUpsOf(AccountNamed(name).id);
    }
};

TEST_F(TopUpTest, EachChannelAnswersWithALinkToItsPaymentPage) {
    const std::regex linkShape("http://127\\.0\\.0\\.1:" + std::to_string(service().outsidePort()) +
                               "/pay/[0-9]{16}/[0-9a-f]{32}");
    const struct {
        const char* channel;
        const char* amount;
        std::int64_t fen;
        bool quickPay;  // "成功" and the link, rather than the link alone
    } cases[] = {
        {"weixin", "12.5", 1250, false},       {"qq", "0.01", 1, false},
        {"zhifubao", "50000", 5000000, false}, {"kuaijie", "100.00", 10000, true},
        {"kuaijie", "007.10", 710, true},
    };
    const std::int64_t funds = AccountNamed("zhuanye01").fundsFen;
    std::set<std::string> tokens;
    for (const auto& c : cases) {
        // Taken before the call, it bounds createdAt from below; the clock read after the call
        // bounds it from above.
        const std::int64_t asked = service().clock().now();
        const std::string answer = TopUp("zhuanye01", c.channel, c.amount);
        EXPECT_EQ(answer.starts_with("成功#<>#"), c.quickPay) << c.channel << " " << answer;
        const std::string link = LinkOf(answer);
        EXPECT_TRUE(std::regex_match(link, linkShape)) << link;
        // Nothing that would split the answer or the QR request's query.
        EXPECT_EQ(link.find_first_of("?&#%+= "), std::string::npos) << link;

        const velmora::service::TopUp stored = TopUpsOf("zhuanye01").back();
        const auto [number, token] = NumberAndToken(link);
        EXPECT_EQ(stored.number, number);
        EXPECT_EQ(stored.channel, c.channel);
        EXPECT_EQ(stored.amountFen, c.fen) << c.amount;
        EXPECT_EQ(stored.state, TopUpPending);
        EXPECT_GE(stored.createdAt, asked);
        EXPECT_LE(stored.createdAt, service().clock().now());
        EXPECT_EQ(stored.paidAt, 0);
        // The token is kept only as its hash, and never shown on the console.
        EXPECT_EQ(stored.tokenHash, Sha256Hex(token));
        // The plain token must not appear anywhere in the console output the service wrote.
        EXPECT_EQ(console_.str().find(token), std::string::npos);
        tokens.insert(token);
    }
    // Five top-ups made five different tokens.
    EXPECT_EQ(tokens.size(), std::size(cases));
    EXPECT_EQ(AccountNamed("zhuanye01").fundsFen, funds);  // nothing is paid yet
}

// Every case is refused, and afterwards the account has no top-up at all, so no refusal stored a
// pending one.
TEST_F(TopUpTest, RefusalsStoreNothing) {
    const struct {
        const char* name;
        std::vector<std::string> fields;
        const char* expected;
    } cases[] = {
        {"wrong password", {"zhuanye01", "demo12345", "weixin", "10", "1"}, "登录失败"},
        {"unknown user", {"nobody99", "demo1234", "weixin", "10", "1"}, "登录失败"},
        {"unknown channel", {"zhuanye01", "demo1234", "paypal", "10", "1"}, "参数错误"},
        {"last field not 1", {"zhuanye01", "demo1234", "weixin", "10", "0"}, "参数错误"},
        {"credit card", {"zhuanye01", "demo1234", "xinyongka", "10", "1"}, "信用卡支付暂未开通"},
        {"zero", {"zhuanye01", "demo1234", "weixin", "0", "1"}, "充值金额有误"},
        {"zero with decimals", {"zhuanye01", "demo1234", "qq", "0.00", "1"}, "充值金额有误"},
        {"negative", {"zhuanye01", "demo1234", "weixin", "-1", "1"}, "充值金额有误"},
        {"three decimals", {"zhuanye01", "demo1234", "kuaijie", "12.345", "1"}, "充值金额有误"},
        {"empty", {"zhuanye01", "demo1234", "zhifubao", "", "1"}, "充值金额有误"},
        {"letters", {"zhuanye01", "demo1234", "weixin", "ten", "1"}, "充值金额有误"},
        {"exponent", {"zhuanye01", "demo1234", "weixin", "1e3", "1"}, "充值金额有误"},
        {"one fen above the maximum",
         {"zhuanye01", "demo1234", "weixin", "50000.01", "1"},
         "单笔充值金额不能大于50000元"},
    };
    for (const auto& c : cases) {
        // The answers name the rule that was broken, for example "单笔充值金额不能大于50000元" for 50000.01,
        // which is one fen above the largest accepted amount.
        EXPECT_EQ(Call("jiakuan.php", c.fields).answer.text(), c.expected) << c.name;
    }
    EXPECT_TRUE(TopUpsOf("zhuanye01").empty());
}

TEST_F(TopUpTest, AChannelUnderMaintenanceAnswersMaintenance) {
    ServiceOptions options = TestOptions();
    // A second service with its own ports, built from the test options with weixin and xinyongka
    // under maintenance. It is reached through the fixture's transport.
    options.maintenanceChannels = {"weixin", "xinyongka"};
    Service maintained(options, console_);
    std::string error;
    ASSERT_TRUE(maintained.Start(error)) << error;
    const std::string url = "http://127.0.0.1:" + std::to_string(maintained.port()) + "/";
    auto topUp = [&](const char* channel, const char* password) {
        return CallServerScript(transport_, url, "jiakuan.php",
                                {"qijian01", password, channel, "10", "1"})
            .answer.text();
    };
    EXPECT_EQ(topUp("weixin", "demo1234"), "维护");
    EXPECT_EQ(topUp("xinyongka", "demo1234"), "维护");
    // The login is checked before the maintenance: a wrong password on a channel under maintenance
    // still gets "登录失败".
    EXPECT_EQ(topUp("weixin", "wrong123"), "登录失败");
    EXPECT_TRUE(topUp("qq", "demo1234").starts_with("http://"));
    // Only the qq top-up was stored; the answers "维护" stored nothing.
    EXPECT_EQ(maintained.store().TopUpsOf(maintained.store().FindAccount("qijian01")->id).size(),
              1u);
    maintained.Stop();
}

TEST_F(TopUpTest, ConfirmingThePageCreditsTheFundsExactlyOnce) {
    const std::int64_t before = AccountNamed("putong01").fundsFen;
    const std::int64_t creditBefore = AccountNamed("putong01").creditFen;
    const std::string path = PathOf(TopUp("putong01", "weixin", "12.5"));

    // GET only shows the page: amount, channel name and a form that posts back to the same path.
    // The funds stay unchanged.
    const httplib::Result page = GetPage(path);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->get_header_value("Content-Type").find("utf-8"), std::string::npos);
    EXPECT_NE(page->body.find("12.50 元"), std::string::npos) << page->body;
    EXPECT_NE(page->body.find("微信支付"), std::string::npos);
    EXPECT_NE(page->body.find("<form method=\"post\" action=\"" + path + "\">"), std::string::npos);
    EXPECT_NE(page->body.find(">确认支付</button>"), std::string::npos);
    EXPECT_EQ(AccountNamed("putong01").fundsFen, before);  // looking pays nothing

    const std::int64_t confirmed = service().clock().now();
    // Posting "pay=1" credits 12.50 yuan, or 1250 fen, to the funds, leaves the credit points
    // alone, and marks the top-up paid with a time between the two clock reads.
    const httplib::Result paid = Confirm(path);
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->status, 200);
    EXPECT_NE(paid->body.find("支付成功"), std::string::npos) << paid->body;
    EXPECT_EQ(AccountNamed("putong01").fundsFen, before + 1250);
    EXPECT_EQ(AccountNamed("putong01").creditFen, creditBefore);  // funds, not credit points
    const velmora::service::TopUp stored = TopUpsOf("putong01").back();
    EXPECT_EQ(stored.state, TopUpPaid);
    EXPECT_GE(stored.paidAt, confirmed);
    EXPECT_LE(stored.paidAt, service().clock().now());

    // Again, and the page afterwards: already paid, nothing more credited, no button.
    const httplib::Result again = Confirm(path);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 200);
    EXPECT_NE(again->body.find("已支付"), std::string::npos) << again->body;
    const httplib::Result after = GetPage(path);
    ASSERT_TRUE(after);
    EXPECT_NE(after->body.find("已支付"), std::string::npos);
    EXPECT_EQ(after->body.find("<button"), std::string::npos);
    EXPECT_EQ(AccountNamed("putong01").fundsFen, before + 1250);

    // The refresh answer shows the new funds.
    EXPECT_EQ(Call("shuaxin.php", {"putong01", "demo1234"}).answer.field(4),
              FormatFen(before + 1250));
}

// Eight confirmations are posted at once for one 300-yuan top-up. Exactly one answer says "支付成功",
// and the funds grow by 30000 fen only once.
TEST_F(TopUpTest, ConfirmationsAtOnceCreditOnce) {
    const std::int64_t before = AccountNamed("dingzhi01").fundsFen;
    const std::string path = PathOf(TopUp("dingzhi01", "kuaijie", "300"));
    std::atomic<int> succeeded{0};
    std::vector<std::thread> payers;
    for (int i = 0; i < 8; ++i) {
        payers.emplace_back([&] {
            const httplib::Result result = Confirm(path);
            if (result && result->body.find("支付成功") != std::string::npos) {
                ++succeeded;
            }
        });
    }
    for (std::thread& payer : payers) {
        payer.join();
    }
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(AccountNamed("dingzhi01").fundsFen, before + 30000);
}

TEST_F(TopUpTest, AWrongOrMissingTokenIsRefused) {
    const std::int64_t before = AccountNamed("putong01").fundsFen;
    const std::string link = LinkOf(TopUp("putong01", "qq", "20"));
    const auto [number, token] = NumberAndToken(link);
    std::string otherToken = token;
    // Switching the last character between '0' and '1' always gives a token that differs from the
    // real one by a single character.
    otherToken.back() = otherToken.back() == '0' ? '1' : '0';
    std::string upperToken = token;
    for (char& c : upperToken) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // Another account's top-up does not open with this token either.
    const std::string otherNumber = NumberAndToken(TopUp("zhuanye01", "qq", "20")).first;
    // The real number with a wrong, empty, missing or shortened token; another top-up's number,
    // including another account's; an all-zero number; and an extra path segment. Each must be
    // refused, on GET and on POST alike.
    const std::string paths[] = {
        "/pay/" + number + "/" + otherToken,
        "/pay/" + number + "/",
        "/pay/" + number,
        "/pay/" + number + "/" + token.substr(1),
        "/pay/" + otherNumber + "/" + token,
        "/pay/0000000000000000/" + token,
        "/pay/" + number + "/" + token + "/x",
    };
    for (const std::string& path : paths) {
        for (bool post : {false, true}) {
            const httplib::Result result = post ? Confirm(path) : GetPage(path);
            ASSERT_TRUE(result) << path;
            EXPECT_EQ(result->status, 404) << path;
            EXPECT_NE(result->body.find("支付链接无效"), std::string::npos) << path;
        }
    }
    // Upper case only differs when the token has a hex letter from a to f. A token of digits alone
    // would equal its upper-case form and pass.
    if (upperToken != token) {
        EXPECT_EQ(Confirm("/pay/" + number + "/" + upperToken)->status, 404);
    }
    EXPECT_EQ(AccountNamed("putong01").fundsFen, before);
    // The refused attempts paid nothing and left the top-up pending, so the right token still
    // credits 20 yuan, or 2000 fen.
    EXPECT_EQ(TopUpsOf("putong01").back().state, TopUpPending);
    // The right token still works afterwards.
    EXPECT_EQ(Confirm(PathOf(link))->status, 200);
    EXPECT_EQ(AccountNamed("putong01").fundsFen, before + 2000);
}

TEST_F(TopUpTest, TheQrCodeOfAPaymentLinkReadsBackAsTheLink) {
    const std::string link = TopUp("qijian01", "zhifubao", "88.88");
    // As the client asks for it: the link appended unencoded after "url=".
    const std::string png = transport_.FetchUrl(outsideUrl("share/qrcode?w=300&h=300&url=") + link);
    ASSERT_EQ(PngSize(png), std::make_pair(300, 300));
    const std::optional<std::string> decoded = DecodeQrCode(png);
    // Without zbarimg the picture's size is still checked, but its content is not read, so the
    // test skips.
    if (!decoded) {
        GTEST_SKIP() << "zbarimg is not installed";
    }
    EXPECT_EQ(*decoded, link);
}

}  // namespace
}  // namespace velmora::service::testing
