#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "protocol/Gbk.h"

namespace velmora {
namespace {

struct GbkCase {
    const char* name;
    std::string utf8;
    std::string gbk;
    friend void PrintTo(const GbkCase& c, std::ostream* out) { *out << c.name; }
};

class GbkRoundTrip : public testing::TestWithParam<GbkCase> {};

TEST_P(GbkRoundTrip, ConvertsBothWays) {
    const GbkCase& c = GetParam();
    EXPECT_EQ(Utf8ToGbk(c.utf8), c.gbk);
    EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8);
    EXPECT_EQ(GbkByteLength(c.utf8), c.gbk.size());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, GbkRoundTrip,
    testing::Values(GbkCase{"empty", "", ""}, GbkCase{"ascii", "zb_user01", "zb_user01"},
                    GbkCase{"chinese", "成功", "\xB3\xC9\xB9\xA6"},
                    GbkCase{"mixed", "a张三1",
                            "a\xD5\xC5\xC8\xFD"
                            "1"},
                    GbkCase{"fullwidth_comma", "，", "\xA3\xAC"},
                    GbkCase{"separator_kept", "成功#<>#1", "\xB3\xC9\xB9\xA6#<>#1"}),
    [](const testing::TestParamInfo<GbkCase>& info) { return std::string(info.param.name); });

TEST(GbkByteLength, CountsChineseAsTwoBytes) {
    EXPECT_EQ(GbkByteLength("abc"), 3u);
    EXPECT_EQ(GbkByteLength("张三"), 4u);
    EXPECT_EQ(GbkByteLength("张3"), 3u);
}

TEST(GbkInvalid, BadGbkBytesAreReplacedAndTheRestSurvives) {
    // 0xFF is never a GBK lead byte; 0x81 at the end is an unfinished character.
    EXPECT_EQ(GbkToUtf8("a\xFF"
                        "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(GbkToUtf8("\xB3\xC9\x81"), "成\xEF\xBF\xBD");
    EXPECT_EQ(GbkToUtf8("\xFF\xFF\xB9\xA6"), "\xEF\xBF\xBD\xEF\xBF\xBD功");
}

TEST(GbkInvalid, CharactersGbkCannotHoldBecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToGbk("a😀b"), "a?b");  // outside GBK: the whole character is replaced
    EXPECT_EQ(Utf8ToGbk("a\xC3"
                        "b"),
              "a?b");                             // a broken UTF-8 sequence: one byte
    EXPECT_EQ(Utf8ToGbk("功\xE5"), "\xB9\xA6?");  // cut short at the end
}

TEST(GbkInvalid, LongTextsConvertWhole) {
    std::string utf8;
    std::string gbk;
    for (int i = 0; i < 5000; ++i) {
        utf8 += "成功";
        gbk += "\xB3\xC9\xB9\xA6";
    }
    EXPECT_EQ(Utf8ToGbk(utf8), gbk);
    EXPECT_EQ(GbkToUtf8(gbk), utf8);
}

// Exchanges convert on worker threads, several at once, sharing the kept converters.
TEST(GbkThreads, ConversionsOnManyThreadsAtOnceStayWhole) {
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &wrong] {
            const std::string utf8 = "成功#<>#" + std::to_string(t) + "张三";
            const std::string gbk = "\xB3\xC9\xB9\xA6#<>#" + std::to_string(t) + "\xD5\xC5\xC8\xFD";
            for (int i = 0; i < 2000; ++i) {
                // A broken character now and then: its replacement must not leak into another
                // thread's conversion.
                if (Utf8ToGbk(utf8) != gbk || GbkToUtf8(gbk) != utf8 ||
                    GbkToUtf8("\xB3\xC9\x81") != "成\xEF\xBF\xBD") {
                    ++wrong;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace velmora
