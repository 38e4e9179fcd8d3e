/*
 * Serves a top-up's payment page on the outside site and builds the link to it. A GET of
 * /pay/<number>/<token> looks the top-up up by its number and the SHA-256 hex of the token, so
 * only the hash is compared, and shows its details. While the top-up is pending, the page carries
 * a confirm form that posts back to the same path. The POST asks the store to confirm the top-up
 * at the clock's time. Every address under /pay that does not fit, and every number or token the
 * store refuses, gets the same 404 page.
 */
#include "site/TopUpPage.h"

#include <httplib.h>

#include "rules/Money.h"
#include "rules/PasswordHash.h"

namespace velmora::service {
namespace {

constexpr const char* kUtf8Html = "text/html; charset=utf-8";
// Sixteen digits, then 32 lowercase hex characters; the two groups are matches[1] and matches[2]
// in the handlers below.
constexpr const char* kPagePattern = R"(/pay/([0-9]{16})/([0-9a-f]{32}))";

std::string_view ChannelName(std::string_view channel) {
    if (channel == "kuaijie") {
        return "银联无卡快捷支付";
    }
    if (channel == "qq") {
        return "QQ钱包支付";
    }
    if (channel == "zhifubao") {
        return "支付宝";
    }
    if (channel == "weixin") {
        return "微信支付";
    }
    // Any other channel code is shown as it stands.
    return channel;
}

// Every value on the pages is the service's own (digits, fixed names), so nothing needs escaping.
std::string Page(std::string_view heading, const std::string& body) {
    return "<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
           "<title>Velmora 收银台</title></head>\n<body>\n<h1>" +
           std::string(heading) + "</h1>\n" + body + "</body></html>\n";
}

std::string Details(const TopUp& topUp) {
    return "<table>\n<tr><th>订单号</th><td>" + topUp.number +
           "</td></tr>\n<tr><th>支付方式</th><td>" + std::string(ChannelName(topUp.channel)) +
           "</td></tr>\n<tr><th>支付金额</th><td>" + FormatFen(topUp.amountFen) +
           " 元</td></tr>\n</table>\n";
}

void Send(httplib::Response& response, int status, std::string_view heading,
          const std::string& body) {
    response.status = status;
    // The address carries the page's token: keep it out of caches and of other sites' logs.
    response.set_header("Cache-Control", "no-store");
    response.set_header("Referrer-Policy", "no-referrer");
    response.set_content(Page(heading, body), kUtf8Html);
}

void SendInvalid(httplib::Response& response) {
    // Used for an unknown number and a wrong token alike, so the answer does not tell which of the
    // two failed.
    Send(response, 404, "支付链接无效", "<p>该支付链接无效,请在客户端重新发起充值。</p>\n");
}

}  // namespace

std::string TopUpLink(std::string_view outsideBase, std::string_view number,
                      std::string_view token) {
    // The link matches kPagePattern only when the number is 16 digits and the token 32 lowercase
    // hex characters.
    return std::string(outsideBase) + "pay/" + std::string(number) + "/" + std::string(token);
}

void MountTopUpPages(httplib::Server& server, Store& store, Clock& clock,
                     const PostRoute& postWithBody) {
    // The handlers hold `store` and `clock` by reference, so both must outlive the server.
    server.Get(kPagePattern, [&store](const httplib::Request& request,
                                      httplib::Response& response) {
        const std::string number = request.matches[1].str();
        const std::optional<TopUp> topUp =
            store.FindTopUp(number, Sha256Hex(request.matches[2].str()));
        if (!topUp) {
            SendInvalid(response);
            return;
        }
        // Every state other than pending is shown as paid, with no form.
        if (topUp->state != TopUpPending) {
            Send(response, 200, "该订单已支付",
                 Details(*topUp) + "<p>该订单已支付,请勿重复支付。</p>\n");
            return;
        }
        // request.path matched kPagePattern, so the form's action holds only digits, hex and
        // slashes.
        Send(response, 200, "确认支付",
             Details(*topUp) + "<form method=\"post\" action=\"" + request.path +
                 "\"><button type=\"submit\" name=\"pay\" value=\"1\">确认支付</button></form>\n"
                 "<p>确认后,金额计入账户资金;请在客户端刷新账户查看。</p>\n");
    });
    postWithBody(
        server, kPagePattern,
        [&store, &clock](const httplib::Request& request, httplib::Response& response) {
            TopUp topUp;
            switch (store.ConfirmTopUp(request.matches[1].str(),
                                       Sha256Hex(request.matches[2].str()), clock.now(), topUp)) {
                case Store::TopUpConfirmation::Confirmed:
                    Send(response, 200, "支付成功",
                         Details(topUp) + "<p>支付成功,已计入账户资金。请在客户端刷新账户。</p>\n");
                    return;
                case Store::TopUpConfirmation::AlreadyPaid:
                    Send(response, 200, "该订单已支付",
                         Details(topUp) + "<p>该订单已支付,请勿重复支付。</p>\n");
                    return;
                case Store::TopUpConfirmation::Refused:
                    SendInvalid(response);
                    return;
            }
        });
    // Anything else under /pay/ (no token, a token of the wrong shape) is the same dead link.
    const auto invalid = [](const httplib::Request&, httplib::Response& response) {
        SendInvalid(response);
    };
    // Registered after the exact pattern, so with httplib's first-match dispatch these answer only
    // what it did not match.
    server.Get(R"(/pay(/.*)?)", invalid);
    postWithBody(server, R"(/pay(/.*)?)", invalid);
}

}  // namespace velmora::service
