// The outside services the client reads, each as the client reads it.
#include <regex>

#include "ServiceFixture.h"
#include "protocol/Gbk.h"
#include "site/ToolPages.h"

namespace velmora::service::testing {
namespace {

// A supported number answers `number|<non-empty field>|carrier`, and any other gets one fixed
// refusal. Numbers that are not 11 characters, contain a letter, or start with an unknown prefix
// are all refused.
TEST_F(ServiceTest, MobileNumberInformation) {
    const struct {
        const char* number;
        const char* carrier;  // empty: unsupported
    } cases[] = {
        {"13800138000", "移动"}, {"19800001111", "移动"}, {"18612345678", "联通"},
        {"13012345678", "联通"}, {"18912345678", "电信"}, {"19912345678", "电信"},
        {"12345678901", ""},     {"10086100861", ""},     {"1380013800", ""},
        {"138001380000", ""},    {"1380013800a", ""},
    };
    for (const auto& c : cases) {
        const std::string answer =
            BodyText(transport_.FetchUrl(outsideUrl("mobinfo.do?mobilenum=") + c.number));
        // An empty carrier marks a case that must be refused.
        if (*c.carrier == '\0') {
            EXPECT_EQ(answer, "暂时不支持此类号码") << c.number;
            continue;
        }
        // Splits on every `|`. The piece after the last bar is pushed after the loop, so "a|b|c"
        // gives three parts and an answer with no bar gives one.
        std::vector<std::string> parts;
        std::size_t start = 0;
        for (std::size_t at; (at = answer.find('|', start)) != std::string::npos; start = at + 1) {
            parts.push_back(answer.substr(start, at - start));
        }
        parts.push_back(answer.substr(start));
        ASSERT_EQ(parts.size(), 3u) << answer;
        EXPECT_EQ(parts[0], c.number);
        EXPECT_FALSE(parts[1].empty());
        EXPECT_EQ(parts[2], c.carrier);
    }
}

// The client takes the nickname as the text between `,"` and `",0`. Asking twice must give the
// same answer. A non-digit, four-digit, zero-led or empty number must leave nothing between those
// markers.
TEST_F(ServiceTest, QqNicknameStandsBetweenTheMarkers) {
    const std::string answer =
        BodyText(transport_.FetchUrl(outsideUrl("fcg-bin/cgi_get_portrait.fcg?uins=123456")));
    EXPECT_FALSE(TextBetween(answer, ",\"", "\",0").empty()) << answer;
    // The same number always has the same nickname.
    EXPECT_EQ(
        answer,
        BodyText(transport_.FetchUrl(outsideUrl("fcg-bin/cgi_get_portrait.fcg?uins=123456"))));
    for (const char* uins : {"abc", "1234", "012345", ""}) {
        const std::string none =
            BodyText(transport_.FetchUrl(outsideUrl("fcg-bin/cgi_get_portrait.fcg?uins=") + uins));
        EXPECT_EQ(TextBetween(none, ",\"", "\",0"), "") << uins;
    }
}

// The page read with the client's own markers, on its GBK bytes.
struct IdPageReading {
    // Counts matches of the cell marker followed by two bytes, which is one GBK character. The
    // first match's two bytes are read as the sex.
    int cells = 0;
    std::string sex, birthDate, place;
};

// The regexes run on the raw GBK bytes, so each `.` is one byte and `..` one Chinese character.
// The date match ends with two bytes that are then cut off, and the marker is erased: that is why
// the expected dates stop at the day number, as in "1949年12月31".
IdPageReading ReadIdPage(const std::string& gbk) {
    IdPageReading reading;
    const std::string cell = "tdc2\">";
    const std::regex cellPattern(cell + "..");
    auto cells = std::sregex_iterator(gbk.begin(), gbk.end(), cellPattern);
    for (auto it = cells; it != std::sregex_iterator(); ++it) {
        if (reading.cells++ == 0) {
            reading.sex = GbkToUtf8(it->str().substr(it->str().size() - 2));
        }
    }
    std::smatch birth;
    if (std::regex_search(gbk, birth, std::regex(cell + "\\d+..\\d+..\\d+.."))) {
        std::string text = birth.str();
        text.erase(text.find(cell), cell.size());
        reading.birthDate = GbkToUtf8(text.substr(0, text.size() - 2));
    }
    // The place is read from at most 50 bytes after its marker, up to the first `<`, so a longer
    // place would be cut short.
    const std::string marker = Utf8ToGbk("发&nbsp;证&nbsp;地：</td><td class=\"tdc2\">");
    const std::size_t at = gbk.find(marker);
    if (at != std::string::npos) {
        const std::string next = gbk.substr(at + marker.size(), 50);
        reading.place = GbkToUtf8(next.substr(0, next.find('<')));
    }
    return reading;
}

// A check character in X or x form gives the same reading. The 15-digit number gives the same
// person as its 18-digit form with a 19 century. A wrong check character, an impossible date, an
// unknown region or a short number gives a page with no cells, so every field stays empty.
TEST_F(ServiceTest, IdCardPageIsDerivedFromTheNumber) {
    const struct {
        const char* number;
        int cells;
        const char* sex;
        const char* birthDate;
        const char* place;
    } cases[] = {
        {"11010519491231002X", 3, "女", "1949年12月31", "北京市朝阳区"},
        {"11010519491231002x", 3, "女", "1949年12月31", "北京市朝阳区"},
        {"440304199003078917", 3, "男", "1990年03月07", "广东省深圳市福田区"},
        {"440304900307891", 3, "男", "1990年03月07", "广东省深圳市福田区"},
        // The people the paid identity check knows.
        {"110105198506120034", 3, "男", "1985年06月12", "北京市朝阳区"},
        {"440304199211030045", 3, "女", "1992年11月03", "广东省深圳市福田区"},
        {"31011519780228539X", 3, "男", "1978年02月28", "上海市浦东新区"},
        {"11010519491231002Y", 0, "", "", ""},  // wrong check character
        {"110105194912310021", 0, "", "", ""},
        {"110105194902300027", 0, "", "", ""},  // 30 February
        {"990105194912310021", 0, "", "", ""},  // no such region
        {"1101051949123", 0, "", "", ""},
    };
    for (const auto& c : cases) {
        const std::string page =
            transport_.FetchUrl(outsideUrl("idsearch/index.asp?action=idcard&userid=") + c.number +
                                "&B1=%B2%E9+%D1%AF");
        // Even refused numbers must return a page. ASSERT stops at the first empty one, since
        // reading it would prove nothing.
        ASSERT_FALSE(page.empty()) << c.number;
        const IdPageReading reading = ReadIdPage(page);
        EXPECT_EQ(reading.cells, c.cells) << c.number;
        EXPECT_EQ(reading.sex, c.sex) << c.number;
        EXPECT_EQ(reading.birthDate, c.birthDate) << c.number;
        EXPECT_EQ(reading.place, c.place) << c.number;
    }
}

// The userid is echoed back, so it must come out escaped: no raw `<script>` tag, only its
// `&lt;`/`&gt;` form.
TEST_F(ServiceTest, IdCardPageEscapesWhatItEchoes) {
    const std::string page = BodyText(transport_.FetchUrl(
        outsideUrl("idsearch/index.asp?action=idcard&userid=%3Cscript%3Ex%3C/script%3E")));
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(page.find("&lt;script&gt;"), std::string::npos);
}

// The link is appended unencoded, `&amount=` included. Decoding back to the whole link shows the
// service takes everything after `url=`, not just up to the next `&`.
TEST_F(ServiceTest, QrCodeIsARealCodeOfTheWholeLink) {
    const std::string link = "weixin://wxpay/bizpayurl/pr=Ab3x&amount=12.50";
    const std::string png = transport_.FetchUrl(outsideUrl("share/qrcode?w=300&h=300&url=") + link);
    ASSERT_EQ(PngSize(png), std::make_pair(300, 300));
    // An empty url and a width that differs from the height each give an empty body.
    EXPECT_TRUE(transport_.FetchUrl(outsideUrl("share/qrcode?w=300&h=300&url=")).empty());
    EXPECT_TRUE(transport_.FetchUrl(outsideUrl("share/qrcode?w=300&h=200&url=x")).empty());

    // Decoded by a real reader when one is installed.
    const std::optional<std::string> decoded = DecodeQrCode(png);
    // The skip comes after the size and refusal checks, so those still count when no reader is
    // installed.
    if (!decoded) {
        GTEST_SKIP() << "zbarimg is not installed";
    }
    EXPECT_EQ(*decoded, link);
}

// Tool pages are numbered from 1 and each title is its tool's name. Page 57, one past the last,
// must be empty. The index and the two agreement pages are checked by text they contain.
TEST_F(ServiceTest, ToolsSiteHasAPagePerToolAndTheAgreements) {
    const std::vector<std::string_view>& names = ToolNames();
    ASSERT_EQ(names.size(), 56u);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string page =
            transport_.FetchUrl(outsideUrl("tools/" + std::to_string(i + 1) + ".html"));
        EXPECT_NE(page.find("<title>" + std::string(names[i]) + "</title>"), std::string::npos)
            << i + 1;
    }
    EXPECT_TRUE(transport_.FetchUrl(outsideUrl("tools/57.html")).empty());
    EXPECT_NE(transport_.FetchUrl(outsideUrl("tools/")).find("中华草本"), std::string::npos);
    EXPECT_NE(transport_.FetchUrl(outsideUrl("xieyi/zcxy.html")).find("注册协议"),
              std::string::npos);
    EXPECT_NE(transport_.FetchUrl(outsideUrl("xieyi/zzfw.html")).find("增值服务协议"),
              std::string::npos);
}

}  // namespace
}  // namespace velmora::service::testing
