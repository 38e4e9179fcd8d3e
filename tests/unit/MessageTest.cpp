/*
 * Checks how request bodies are built and answers split for the service. A request puts its fields
 * after zb_, each behind the #<># separator, converts the text to GBK, and can add a lowercase MD5
 * hex signature taken over the UTF-8 text the service will decode. A field holding the full
 * separator makes building fail. Answers are split on separators only at GBK character boundaries.
 * Single fields are then read as a flag or as a 32-bit count.
 */
#include <gtest/gtest.h>

#include "protocol/Gbk.h"
#include "protocol/Message.h"

namespace velmora {
namespace {

// Digests computed apart from this code: printf '%s' TEXT | md5sum, over the UTF-8 bytes.
TEST(SignRequest, MatchesIndependentDigests) {
    // Each case pairs a message with the digest expected. The last two differ only by the
    // separator and share one digest, so SignRequest must give the same result with or without the
    // separators.
    const struct {
        const char* message;
        const char* digest;
    } cases[] = {
        {"zb_#<>#user01#<>#pass#<>#2.35#<>#PC", "9c28730c537190ba66f1ad9e4c25e913"},
        {"zb_#<>#张三#<>#充值", "d1fd8b22d3bbe479295792cfd07e8491"},
        // A first digest byte of zero keeps both its digits.
        {"zb_#<>#191", "00620d76d898d08b939221cd8373194e"},
        {"zb_191", "00620d76d898d08b939221cd8373194e"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(SignRequest(c.message), c.digest);
    }
}

// The empty message and messages made only of the prefix and separators still give a full-length
// digest that uses lowercase hex digits only.
TEST(SignRequest, IsAlwaysThirtyTwoLowercaseHexDigits) {
    for (const char* message : {"", "zb_", "zb_#<>##<>#", "zb_#<>#成功#<>#"}) {
        const std::string digest = SignRequest(message);
        ASSERT_EQ(digest.size(), 32u) << message;
        EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos) << message;
    }
}

TEST(BuildServerRequest, JoinsFieldsAndAppendsTheSignature) {
    // Each field follows its own separator after zb_, and a last separator comes before the digest
    // of the whole joined text.
    const auto body = BuildServerRequest({"user01", "pass", "2.35", "PC"});
    ASSERT_TRUE(body);
    EXPECT_EQ(*body, "zb_#<>#user01#<>#pass#<>#2.35#<>#PC#<>#9c28730c537190ba66f1ad9e4c25e913");
}

TEST(BuildServerRequest, SendsGbkButSignsUtf8) {
    const auto body = BuildServerRequest({"张三", "充值"});
    ASSERT_TRUE(body);
    // The digest is hex text, which is the same bytes in UTF-8 and GBK, so only the joined fields
    // differ between what is sent and what is signed.
    EXPECT_EQ(*body, Utf8ToGbk("zb_#<>#张三#<>#充值") + "#<>#d1fd8b22d3bbe479295792cfd07e8491");
    EXPECT_NE(body->find("\xD5\xC5\xC8\xFD"), std::string::npos);  // "张三" in GBK on the wire
}

TEST(BuildServerRequest, EmptyFieldsStandBetweenTwoSeparators) {
    const auto body = BuildServerRequest({"a", "", "b"});
    ASSERT_TRUE(body);
    // Trace: zb_ (3) plus #<>#a (5) plus #<># for the empty field (4) plus #<>#b (5) gives 17
    // bytes. The separator then takes bytes 17 to 20, and the digest starts at 21.
    EXPECT_EQ(body->substr(0, 17), "zb_#<>#a#<>##<>#b");
    EXPECT_EQ(body->substr(17, 4), "#<>#");
    EXPECT_EQ(body->substr(21), SignRequest("zb_ab"));
}

// GBK cannot hold the emoji, so the body carries a question mark, and the digest is taken over
// zb_a? to match what the service reads rather than what was typed.
TEST(BuildServerRequest, SignsWhatTheServiceWillReadForCharactersGbkLacks) {
    const auto body = BuildServerRequest({"a😀"});
    ASSERT_TRUE(body);
    EXPECT_EQ(*body, "zb_#<>#a?#<>#" + SignRequest("zb_a?"));
}

TEST(BuildServerRequest, RefusesAFieldHoldingTheSeparator) {
    EXPECT_FALSE(BuildServerRequest({"user", "pa#<>#ss"}));
    EXPECT_FALSE(BuildUnsignedRequest({"#<>#"}));
    // Only the full four-character separator refuses a field; text that looks partly like it goes
    // through unchanged.
    EXPECT_TRUE(BuildServerRequest({"pa#<>ss", "#<#>#"}));  // near misses are carried as typed
    EXPECT_TRUE(FieldCarriesSeparator("x#<>#"));
    EXPECT_FALSE(FieldCarriesSeparator("x#<>"));
}

TEST(BuildUnsignedRequest, CarriesNoSignature) {
    const auto body = BuildUnsignedRequest({"user01", "pass", "/9j/4AAQ"});
    ASSERT_TRUE(body);
    EXPECT_EQ(*body, "zb_#<>#user01#<>#pass#<>#/9j/4AAQ");
}

struct SplitCase {
    const char* name;
    std::string answer;
    std::vector<std::string> fields;
    friend void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.name; }
};

class SplitResponseCases : public testing::TestWithParam<SplitCase> {};

// SplitResponse steps through the GBK bytes a character at a time, so a separator counts only
// where a character starts. A lead byte left at the very end stays in its field unchanged.
TEST_P(SplitResponseCases, SplitsOnCharacterBoundaries) {
    EXPECT_EQ(SplitResponse(GetParam().answer), GetParam().fields);
}

const std::string kSuccess = "\xB3\xC9\xB9\xA6";  // "成功" in GBK

// A trailing separator closes the last field instead of opening an empty one, yet a lone separator
// still gives one empty field and a leading one gives an empty first field.
INSTANTIATE_TEST_SUITE_P(
    Answers, SplitResponseCases,
    testing::Values(
        SplitCase{"empty_answer_has_no_fields", "", {}},
        SplitCase{"no_separator_is_one_field", kSuccess, {kSuccess}},
        SplitCase{"trailing_separator_drops_the_empty_last_field", kSuccess + "#<>#", {kSuccess}},
        SplitCase{"empty_field_in_the_middle_is_kept", kSuccess + "#<>##<>#x", {kSuccess, "", "x"}},
        SplitCase{"leading_separator_gives_an_empty_first_field", "#<>#a", {"", "a"}},
        SplitCase{"only_a_separator", "#<>#", {""}},
        SplitCase{"two_separators", "#<>##<>#", {"", ""}},
        SplitCase{"several_fields", "1#<>#2.50#<>#abc", {"1", "2.50", "abc"}},
        // 0x81 starts a double-byte character, so the '#' after it is that character's second
        // byte and no separator starts there.
        SplitCase{"separator_hidden_in_a_double_byte_character", "a\x81#<>#b", {"a\x81#<>#b"}},
        SplitCase{"separator_after_a_hidden_one", "a\x81#<>##<>#b", {"a\x81#<>#", "b"}},
        SplitCase{"lead_byte_at_the_very_end", "a#<>#\x81", {"a", "\x81"}},
        // 0x80 is the euro sign and 0xFF converts alone: neither takes the '#' after it.
        SplitCase{"euro_sign_before_a_separator", "a\x80#<>#b", {"a\x80", "b"}},
        SplitCase{"byte_ff_before_a_separator", "a\xFF#<>#b", {"a\xFF", "b"}},
        SplitCase{
            "euro_sign_before_a_double_byte_character", "\x80\xB3\xC9#<>#b", {"\x80\xB3\xC9", "b"}},
        SplitCase{"partial_separator_is_text", "a#<>b#<#c", {"a#<>b#<#c"}}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// Only the exact text 1 is true; blanks, signs, other digits and words all read as false.
TEST(FlagFromText, OnlyOneIsTrue) {
    EXPECT_TRUE(FlagFromText("1"));
    for (const char* text : {"0", "", " 1", "1 ", "true", "11", "-1"}) {
        EXPECT_FALSE(FlagFromText(text)) << text;
    }
}

TEST(CountFromText, ReadsThirtyTwoBitCounts) {
    // Blanks around the number are accepted, but empty text, decimals, letters and values past the
    // 32-bit range all read as 0. The minimum is written as -2147483647 - 1 because the literal
    // 2147483648 does not fit an int.
    const struct {
        const char* text;
        int value;
    } cases[] = {{"42", 42},
                 {"-7", -7},
                 {" 3 ", 3},
                 {"", 0},
                 {"3.5", 0},
                 {"x", 0},
                 {"2147483647", 2147483647},
                 {"2147483648", 0},
                 {"-2147483648", -2147483647 - 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(CountFromText(c.text), c.value) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace velmora
