#include "ClientFixture.h"

#include "account/LoginPane.h"
#include "app/ClientWindows.h"
#include "app/StartClient.h"
#include "protocol/Gbk.h"
#include "protocol/Response.h"
#include "recharge/OrderBook.h"

namespace velmora::testing {
namespace {

QApplication& Application() {
    static int argc = 1;
    static char name[] = "pane_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* created = new QApplication(argc, argv);
        PrepareFonts();
        return created;
    }();
    return *app;
}

Endpoints TestEndpoints() {
    return {"http://127.0.0.1:9523/", "http://127.0.0.1:222/", "http://127.0.0.1:9580/",
            "http://127.0.0.1:9580/"};
}

}  // namespace

ClientFixture::ClientFixture() : ClientFixture(false) {}

ClientFixture::ClientFixture(bool waitLikeTheProgram)
    : app(Application()), context{account,
                                  TestEndpoints(),
                                  waitLikeTheProgram ? static_cast<Transport&>(waiting) : transport,
                                  prompter,
                                  clock,
                                  {}} {
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
}

ClientFixture::~ClientFixture() {
    window.reset();
    OrderBook::FlushWrites();  // before the test's data folder goes
}

void ClientFixture::BuildWindows() {
    window.reset(BuildClientWindows(context));
    ShowClientWindows(context);
}

void ClientFixture::FillAccount(const QStringList& fields) {
    const ServerResponse answer =
        ServerResponse::FromBytes(Utf8ToGbk(fields.join(QStringLiteral("#<>#")).toStdString()));
    LoadAccountState(account, answer);
    account.UserName = fields.value(1);
    account.LoginPassword = QStringLiteral("secret");
    account.LoggedIn = true;
}

std::string SampleRefreshAnswer(const QString& user, const QString& level, const QString& credit) {
    return QStringList{QStringLiteral("刷新成功"),
                       user,
                       level,
                       QStringLiteral("1200"),
                       QStringLiteral("3.5"),
                       QStringLiteral("50"),
                       credit,
                       QStringLiteral("7"),
                       QStringLiteral("1"),
                       QStringLiteral("1"),
                       QStringLiteral("1"),
                       QStringLiteral("0"),
                       QStringLiteral("30"),
                       QStringLiteral("15.5"),
                       QStringLiteral("2026-12-20 18:00"),
                       QStringLiteral("0.8")}
        .join(QStringLiteral("#<>#"))
        .toStdString();
}

QStringList SampleLoginFields(const QString& level) {
    return {QStringLiteral("登录成功"),
            QStringLiteral("demo02"),
            level,
            QStringLiteral("4990.5"),
            QStringLiteral("12.5"),
            QStringLiteral("0"),
            QStringLiteral("318.75"),
            QStringLiteral("0"),
            QStringLiteral("张三"),
            QStringLiteral("13800138000"),
            QStringLiteral("中国工商银行"),
            QStringLiteral("6222020200112233445"),
            QStringLiteral("1"),
            QStringLiteral("1"),
            QStringLiteral("0"),
            QStringLiteral("0"),
            QStringLiteral("0"),
            QStringLiteral("0"),
            QStringLiteral("27"),
            QStringLiteral("13.5"),
            QStringLiteral("北京分行"),
            QStringLiteral("2026-12-15 18:00"),
            QStringLiteral("A1#B2"),
            QStringLiteral("998"),
            QStringLiteral("无"),
            QStringLiteral("无"),
            QStringLiteral("无"),
            QStringLiteral("无"),
            QStringLiteral("0.5"),
            QStringLiteral("2025-03-01"),
            QStringLiteral("6.8"),
            QStringLiteral("本月已签到6次"),
            QStringLiteral("0"),
            QStringLiteral("今天也要加油"),
            QStringLiteral("李经理"),
            QStringLiteral("800012345")};
}

}  // namespace velmora::testing
