/*
 * ServerResponse takes the raw bytes of an answer, keeps them up to the first zero byte, decodes
 * them from GBK and splits them on "#<>#" into fields numbered from 1. Typed readers give an
 * amount, count or flag from a field, and give empty text, zero or false when a field is missing
 * or unreadable.
 */
#include <gtest/gtest.h>

#include "protocol/Gbk.h"
#include "protocol/Response.h"
#include "protocol/Transport.h"

namespace velmora {
namespace {

using namespace std::string_literals;

TEST(ServerResponse, ReadsFieldsAsUtf8NumberedFromOne) {
    const auto answer = ServerResponse::FromBytes(Utf8ToGbk("成功#<>#12.50#<>#1#<>#个人专业版"));
    EXPECT_FALSE(answer.empty());
    EXPECT_EQ(answer.text(), "成功#<>#12.50#<>#1#<>#个人专业版");
    ASSERT_EQ(answer.fieldCount(), 4u);
    EXPECT_EQ(answer.field(1), "成功");
    EXPECT_EQ(answer.amount(2), 12.50_yuan);
    EXPECT_TRUE(answer.flag(3));
    EXPECT_EQ(answer.count(3), 1);
    EXPECT_EQ(answer.field(4), "个人专业版");
}

TEST(ServerResponse, MissingFieldsAreEmptyAndZero) {
    const auto answer = ServerResponse::FromBytes("a#<>#b");
    EXPECT_EQ(answer.field(0), "");
    EXPECT_EQ(answer.field(3), "");
    EXPECT_EQ(answer.field(36), "");
    EXPECT_EQ(answer.amount(3), Money());
    EXPECT_EQ(answer.amount(2), Money());  // "b" is no amount
    EXPECT_EQ(answer.count(99), 0);
    EXPECT_FALSE(answer.flag(7));
}

TEST(ServerResponse, CountsOnlyTheBytesBeforeTheFirstZero) {
    // The s suffix keeps the embedded zero inside the std::string; a plain literal would already
    // end there.
    const auto cut = ServerResponse::FromBytes("ok#<>#1\0#<>#2"s);
    EXPECT_EQ(cut.text(), "ok#<>#1");
    EXPECT_EQ(cut.fieldCount(), 2u);

    EXPECT_TRUE(ServerResponse::FromBytes("\0abc"s).empty());
    EXPECT_TRUE(ServerResponse::FromBytes("").empty());
    EXPECT_TRUE(ServerResponse::FromBytes(FailedExchange()).empty());
    EXPECT_EQ(ServerResponse::FromBytes("").fieldCount(), 0u);
}

TEST(ServerResponse, WholeWordsAndMarkersAreCaseSensitive) {
    const auto answer = ServerResponse::FromBytes(Utf8ToGbk("恭喜，登录成功"));
    EXPECT_TRUE(answer.contains("登录成功"));
    // is() needs the whole text to match, contains() only a part of it.
    EXPECT_FALSE(answer.is("登录成功"));
    EXPECT_TRUE(ServerResponse::FromBytes("OK").is("OK"));
    EXPECT_FALSE(ServerResponse::FromBytes("OK").is("ok"));
    EXPECT_FALSE(ServerResponse::FromBytes("OK").contains("ok"));
}

TEST(ServerResponse, BadGbkInAFieldDoesNotDisturbTheOthers) {
    // 0xFF is no GBK lead byte; the byte after it still steps with it, as for any high byte.
    const auto answer = ServerResponse::FromBytes(
        "\xB3\xC9\xB9\xA6#<>#x\xFF"
        "a#<>#5");
    // The bytes are written as two literals because a hex escape would otherwise swallow the a
    // after \xFF; fields 1 and 3 still read normally.
    ASSERT_EQ(answer.fieldCount(), 3u);
    EXPECT_EQ(answer.field(1), "成功");
    EXPECT_EQ(answer.field(2),
              "x\xEF\xBF\xBD"
              "a");
    EXPECT_EQ(answer.count(3), 5);
}

}  // namespace
}  // namespace velmora
