// shezhixinqing.php: the mood line, at most 100 bytes of GBK, shown again by the login answer.
#include "ServiceFixture.h"

namespace velmora::service::testing {
namespace {

std::string Repeated(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) {
        repeated += text;
    }
    return repeated;
}

class MoodTest : public ServiceTest {
protected:
    std::string SetMood(const std::string& mood, const std::string& password = "demo1234") {
        return Call("shezhixinqing.php", {"mood0001", password, mood}).answer.text();
    }
    // The login answer's mood (field 34).
    std::string LoggedInMood() { return Login("mood0001", "demo1234").field(34); }
};

// One step after the other: each answer, and the mood the next login shows (a refusal keeps the
// mood set before).
TEST_F(MoodTest, LengthIsCountedInGbkBytes) {
    AddFundedAccount("mood0001", 0, 0);
    const std::string fifty = Repeated("心", 50);
    const std::string hundred = Repeated("a", 100);
    const struct {
        const char* name;
        std::string mood;
        const char* answer;
        std::string shown;
    } steps[] = {
        {"50 Chinese characters are 100 bytes", fifty, "成功", fifty},
        {"51 are 102 bytes", Repeated("情", 51), "心情内容超过长度限制", fifty},
        {"100 ASCII bytes", hundred, "成功", hundred},
        {"101 ASCII bytes", Repeated("b", 101), "心情内容超过长度限制", hundred},
        {"99 ASCII bytes and a Chinese character", Repeated("c", 99) + "好", "心情内容超过长度限制",
         hundred},
        {"empty", "", "心情内容不能为空", hundred},
        {"blanks only", "   ", "心情内容不能为空", hundred},
        {"short, with its own #", "今天#好心情 <>", "成功", "今天#好心情 <>"},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(SetMood(step.mood), step.answer) << step.name;
        EXPECT_EQ(LoggedInMood(), step.shown) << step.name;
    }
}

TEST_F(MoodTest, RefusesAWrongLogin) {
    AddFundedAccount("mood0001", 0, 0);
    EXPECT_EQ(SetMood("好心情", "demo12345"), "登录失败");
    EXPECT_EQ(Call("shezhixinqing.php", {"nobody99", "demo1234", "好心情"}).answer.text(),
              "登录失败");
    EXPECT_EQ(LoggedInMood(), "");
}

}  // namespace
}  // namespace velmora::service::testing
