/*
 * Registers the routes of the outside-services port on an httplib server and passes each request
 * to a page or answer builder from the other site modules. The builders produce UTF-8. SendGbk
 * converts the mobile-number, portrait and ID-card answers to GBK before sending, while the front
 * page, tools, shop and agreement pages go out as UTF-8. The QR route reads its link straight from
 * the raw request target instead of the parsed parameters, and checks the picture size before
 * drawing.
 */
#include "site/OutsideSite.h"

#include <httplib.h>

#include <charconv>

#include "images/QrCodeImage.h"
#include "protocol/Gbk.h"
#include "rules/MobileNumberInfo.h"
#include "site/IdCardPage.h"
#include "site/QqPortrait.h"
#include "site/ShopPages.h"
#include "site/ToolPages.h"

namespace velmora::service {
namespace {

constexpr const char* kGbkHtml = "text/html; charset=gbk";
constexpr const char* kGbkText = "text/plain; charset=gbk";
constexpr const char* kUtf8Html = "text/html; charset=utf-8";
constexpr int kDefaultQrSize = 300;
constexpr int kMinQrSize = 50;
constexpr int kMaxQrSize = 1000;

// Gives the value of one hexadecimal digit of either case, or -1 so that PercentDecode can spot a
// malformed escape.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// %XX escapes only: a "+" in a link is a plus, not a blank.
std::string PercentDecode(std::string_view text) {
    // A '%' followed by two hex digits becomes one byte, so "a%26b" decodes to "a&b". A '%'
    // followed by a non-hex character, or with fewer than two characters after it, is kept as it
    // is.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// The QR link is everything after "url=": the client appends the payment link unencoded, so
// its own "&" and "=" belong to it.
std::string RawUrlParameter(const httplib::Request& request) {
    // The parameter is found in the raw target rather than in httplib's parsed map, which would
    // split the link at its own '&'. For ?w=300&h=300&url=pay?a=1&b=2 the result is pay?a=1&b=2.
    const std::size_t query = request.target.find('?');
    if (query == std::string::npos) {
        return {};
    }
    const std::string_view rest = std::string_view(request.target).substr(query + 1);
    // The name must start the query or follow a '&', so a parameter such as "xurl=" is not taken
    // for it. The offset then skips past "url=" (4 characters) or "&url=" (5).
    std::size_t at = rest.starts_with("url=") ? 0 : rest.find("&url=");
    if (at == std::string_view::npos) {
        return {};
    }
    at += rest.starts_with("url=") ? 4 : 5;
    return PercentDecode(rest.substr(at));
}

// A missing parameter gives the default of 300. Text that is not wholly a decimal int, such as
// "300px" or an empty value, gives -1, which the QR route's lower bound of 50 rejects.
int SizeParameter(const httplib::Request& request, const char* name) {
    if (!request.has_param(name)) {
        return kDefaultQrSize;
    }
    const std::string text = request.get_param_value(name);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return -1;
    }
    return value;
}

// Converts the UTF-8 text made by the builders into GBK, matching the charset named in the content
// type.
void SendGbk(httplib::Response& response, const std::string& utf8, const char* type) {
    response.set_content(Utf8ToGbk(utf8), type);
}

}  // namespace

void MountOutsideSite(httplib::Server& server) {
    server.Get("/", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(OutsideFrontPage(), kUtf8Html);
    });

    server.Get("/mobinfo.do", [](const httplib::Request& request, httplib::Response& response) {
        // A missing mobilenum reaches MobileNumberAnswer as an empty text, since httplib returns
        // an empty string for an absent parameter.
        SendGbk(response, MobileNumberAnswer(request.get_param_value("mobilenum")), kGbkText);
    });

    server.Get("/fcg-bin/cgi_get_portrait.fcg",
               [](const httplib::Request& request, httplib::Response& response) {
                   SendGbk(response, PortraitAnswer(request.get_param_value("uins")), kGbkText);
               });

    server.Get("/idsearch/index.asp",
               [](const httplib::Request& request, httplib::Response& response) {
                   // The form's own button value arrives GBK-encoded; the number is plain ASCII.
                   const std::string number = request.get_param_value("userid");
                   SendGbk(response, IdCardPageHtml(number), kGbkHtml);
               });

    server.Get("/share/qrcode", [](const httplib::Request& request, httplib::Response& response) {
        const int width = SizeParameter(request, "w");
        const int height = SizeParameter(request, "h");
        std::optional<std::string> png;
        // Only square pictures from 50 to 1000 pixels are drawn. w=300&h=200 and w=2000&h=2000
        // both skip drawing, and like a none from DrawQrCode they answer 400.
        if (width == height && width >= kMinQrSize && width <= kMaxQrSize) {
            png = DrawQrCode(RawUrlParameter(request), width);
        }
        if (!png) {
            response.status = 400;
            response.set_content("bad qrcode request", "text/plain");
            return;
        }
        response.set_content(*png, "image/png");
    });

    server.Get("/tools/", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(ToolIndexPage(), kUtf8Html);
    });
    server.Get(R"(/tools/(\d{1,3})\.html)", [](const httplib::Request& request,
                                               httplib::Response& response) {
        // The route admits only one to three digits, so std::stoul cannot fail here. Numbers
        // outside the catalogue, 0 included, get none from ToolPage and a 404 with no body.
        const std::optional<std::string> page = ToolPage(std::stoul(request.matches[1].str()));
        if (!page) {
            response.status = 404;
            return;
        }
        response.set_content(*page, kUtf8Html);
    });

    // An account's shop and app pages, as the login answer gives their addresses.
    server.Get(R"(/shop/([a-z0-9]{4,16})/(pc|wap|android|ios)\.html)",
               [](const httplib::Request& request, httplib::Response& response) {
                   // The route's pattern admits only the four page names ShopPage knows, so the
                   // optional it returns always holds a page here.
                   response.set_content(
                       *ShopPage(request.matches[1].str(), request.matches[2].str()), kUtf8Html);
               });

    server.Get(R"(/xieyi/(zcxy|zzfw)\.html)",
               [](const httplib::Request& request, httplib::Response& response) {
                   // Likewise, only zcxy and zzfw reach AgreementPage, and those are the two names
                   // it answers.
                   response.set_content(*AgreementPage(request.matches[1].str()), kUtf8Html);
               });
}

}  // namespace velmora::service
