// What the tool browser window opens, and the page it shows when a page cannot be loaded.
#include <gtest/gtest.h>

#include "browser/BrowserRules.h"

namespace velmora {
namespace {

// Only http and https addresses that have a host are accepted, whatever the scheme's case. File,
// script, data and ftp schemes, a scheme with no host, and empty text are refused.
TEST(BrowserRulesTest, OnlyWebAddressesWithAHostAreOpened) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {"http://127.0.0.1:9580/tools/1.html", true},
        {"https://tools.example.com/x?y=1", true},
        {"HTTP://Example.com/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"data:text/html,<b>x</b>", false},
        {"ftp://example.com/", false},
        {"http://", false},
        {"", false},
    };
    for (const auto& [text, web] : cases) {
        EXPECT_EQ(IsWebAddress(QUrl(QString::fromUtf8(text))), web) << text;
    }
    EXPECT_EQ(ToolAddressArgument(QStringLiteral(" example.com/a ")),
              QUrl(QStringLiteral("http://example.com/a")));
    EXPECT_TRUE(ToolAddressArgument(QStringLiteral("/etc/passwd")).isEmpty());
    EXPECT_TRUE(ToolAddressArgument(QString()).isEmpty());
}

// Neither the address nor the reason reaches the page as raw markup; the reason's angle brackets
// appear as HTML entities.
TEST(BrowserRulesTest, TheFailurePageNamesTheAddressAndReasonEscaped) {
    const QString page = LoadFailurePage(QUrl(QStringLiteral("http://h/<script>")),
                                         QStringLiteral("net::ERR_CONNECTION_REFUSED <b>"));
    EXPECT_TRUE(page.contains(QStringLiteral("无法打开页面")));
    EXPECT_TRUE(page.contains(QStringLiteral("net::ERR_CONNECTION_REFUSED &lt;b&gt;")));
    EXPECT_FALSE(page.contains(QStringLiteral("<script>")));
    EXPECT_FALSE(page.contains(QStringLiteral("<b>")));
}

}  // namespace
}  // namespace velmora
