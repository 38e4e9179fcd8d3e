// The avatar upload (unsigned) and the avatar files on the file port.
#include "ServiceFixture.h"

namespace velmora::service::testing {
namespace {

// Builds exactly `size` bytes, for a size of at least six: the fixed four-byte head, filler where
// byte k is k*7 cut to a char, then the fixed two-byte tail. For 20000, that is 4 + 19994 + 2
// bytes.
std::string FakeJpeg(std::size_t size) {
    std::string bytes = "\xFF\xD8\xFF\xE0";
    while (bytes.size() + 2 < size) {
        bytes.push_back(static_cast<char>(bytes.size() * 7));
    }
    return bytes + "\xFF\xD9";
}

// Standard Base64 with '=' padding and no line breaks: each group of up to three bytes gives four
// characters. For example, 4 bytes give 8 characters, the last two being '=' because the final
// group holds one byte.
std::string Base64(const std::string& bytes) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        unsigned triple = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) {
            triple |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        }
        if (i + 2 < bytes.size()) {
            triple |= static_cast<unsigned char>(bytes[i + 2]);
        }
        text.push_back(kAlphabet[(triple >> 18) & 63]);
        text.push_back(kAlphabet[(triple >> 12) & 63]);
        text.push_back(i + 1 < bytes.size() ? kAlphabet[(triple >> 6) & 63] : '=');
        text.push_back(i + 2 < bytes.size() ? kAlphabet[triple & 63] : '=');
    }
    return text;
}

TEST_F(ServiceTest, UploadedAvatarIsServedAsItsFile) {
    // Before any upload, the avatar file fetches as empty.
    EXPECT_TRUE(transport_.FetchUrl(fileUrl("zb_zhuanye01.a")).empty());
    // Larger than the web server's 8 KiB limit for ordinary form bodies.
    const std::string jpeg = FakeJpeg(20000);
    const ScriptResult result =
        CallUnsigned("touxiang.php", {"zhuanye01", "demo1234", Base64(jpeg)});
    EXPECT_TRUE(result.answer.is("成功")) << result.answer.text();
    EXPECT_EQ(transport_.FetchUrl(fileUrl("zb_zhuanye01.a")), jpeg);
    // Once an avatar is stored, field 33 of the login answer turns from "0" to "1".
    EXPECT_EQ(Login("zhuanye01", "demo1234").field(33), "1");
    // A second upload replaces the first.
    const std::string other = FakeJpeg(4001);
    CallUnsigned("touxiang.php", {"zhuanye01", "demo1234", Base64(other)});
    EXPECT_EQ(transport_.FetchUrl(fileUrl("zb_zhuanye01.a")), other);
}

TEST_F(ServiceTest, AvatarThatIsNotASensibleJpegIsRefused) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"not Base64", "***not base64***"},
        {"Base64 with a line break", Base64(FakeJpeg(3000)).insert(76, "\r\n")},
        {"a PNG", Base64("\x89PNG\r\n\x1A\n" + std::string(3000, 'x'))},
        {"too small", Base64(FakeJpeg(60))},
        {"too large", Base64(FakeJpeg(300 * 1024))},
        {"cut short", Base64(FakeJpeg(3000).substr(0, 2000))},
    };
    // Each malformed upload gets the format refusal, and the file check after the loop shows none
    // of them left an avatar behind.
    for (const auto& c : cases) {
        const ScriptResult result = CallUnsigned("touxiang.php", {"zhuanye01", "demo1234", c.text});
        EXPECT_TRUE(result.answer.is("头像格式不正确")) << c.name << ": " << result.answer.text();
    }
    EXPECT_TRUE(transport_.FetchUrl(fileUrl("zb_zhuanye01.a")).empty());
}

TEST_F(ServiceTest, FilePortServesOnlyAvatarFiles) {
    // The file port must answer empty for an unknown user's file, a path that climbs out with
    // "..", the database name, an upper-cased user name and an empty path.
    for (const char* path :
         {"zb_nobody99.a", "zb_../service.db", "service.db", "zb_ZHUANYE01.a", ""}) {
        EXPECT_TRUE(transport_.FetchUrl(fileUrl(path)).empty()) << path;
    }
}

}  // namespace
}  // namespace velmora::service::testing
