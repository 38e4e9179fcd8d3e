/*
 * Gives the pane tests one shared QApplication, a client context wired to loopback endpoints and
 * either of two transports, and a data folder of its own per test. It also builds the client
 * windows and fills the account from sample server answers, as if a login had come back.
 * MainWindowPictureDifferences renders the main window's own background at a scale and counts the
 * pixels that differ from its artwork drawn directly.
 */
#include "ClientFixture.h"

#include <QtMath>

#include <cstdlib>

#include "account/LoginPane.h"
#include "app/ClientWindows.h"
#include "app/StartClient.h"
#include "protocol/Gbk.h"
#include "protocol/Response.h"
#include "recharge/OrderBook.h"
#include "recharge/OrderTracker.h"
#include "shell/Session.h"
#include "ui/Artwork.h"

namespace velmora::testing {
namespace {

// Built once on first use and never deleted, so every fixture in the process shares it. argc and
// argv are static because Qt requires them to stay valid for the QApplication's whole lifetime.
// Fonts are prepared only after the application exists.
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

// The cast gives both branches of the conditional the one type Transport&, so the context can hold
// either `waiting` or `transport` by reference.
ClientFixture::ClientFixture(bool waitLikeTheProgram)
    : app(Application()), context{account,
                                  TestEndpoints(),
                                  waitLikeTheProgram ? static_cast<Transport&>(waiting) : transport,
                                  prompter,
                                  clock,
                                  {}} {
    // Points data written during the test into the fixture's dataHome folder, which is set before
    // any window is built.
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
}

ClientFixture::~ClientFixture() {
    // The windows are dropped before the flush. Members are destroyed only after this body
    // returns, so dataHome still exists through both steps.
    window.reset();
    OrderBook::FlushWrites();  // before the test's data folder goes
}

void ClientFixture::BuildWindows() {
    window.reset(BuildClientWindows(context));
    ShowClientWindows(context);
}

// The fields are joined with "#<>#" and encoded as GBK, so the loader parses them like a real
// server answer. The user name is then set from the second field, which is empty if there are
// fewer than two, along with a fixed password and the logged-in flag.
void ClientFixture::FillAccount(const QStringList& fields) {
    const ServerResponse answer =
        ServerResponse::FromBytes(Utf8ToGbk(fields.join(QStringLiteral("#<>#")).toStdString()));
    LoadAccountState(account, answer);
    account.UserName = fields.value(1);
    account.LoginPassword = QStringLiteral("secret");
    account.LoggedIn = true;
}

// Unlike FillAccount, this returns the joined 16 fields as UTF-8 bytes, with no GBK conversion.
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

// Returns 36 fields in answer order: the status, then the user name, then `level` in third place.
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

// Loads the sample login, pushes the account into the context and sets the pane session state with
// false before hiding the login pane.
void ClientFixture::ShowLoggedIn() {
    FillAccount(SampleLoginFields());
    ApplyAccountState(context);
    SetPaneSessionState(context, false);
    panes().login->hide();
}

TrackedOrder& ClientFixture::PlaceTracked(const QString& target, const QString& faceValue,
                                          const QDateTime& at, const QString& number,
                                          const QString& kind) {
    PendingOrder order;
    order.kind = kind;
    order.target = target;
    order.faceValue = faceValue;
    // Every tracked order here has the same price, whatever its face value.
    order.price = 98.5_yuan;
    panes().orders->Placed(order, at, number);
    // Returns the book's last order, taken to be the one Placed just added.
    return panes().orders->book().orders().back();
}

int MainWindowPictureDifferences(QWidget& main, qreal scale, const QRect& paneArea) {
    QImage drawn(main.size() * scale, QImage::Format_ARGB32_Premultiplied);
    drawn.setDevicePixelRatio(scale);
    drawn.fill(Qt::transparent);
    // Only the window's own background is drawn, into a transparent image at the scale, so child
    // widgets do not cover the compared pixels.
    main.render(&drawn, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    const QImage whole =
        DrawArtworkImage(QStringLiteral(":/client/main_background.svg"), main.size(), scale);
    // A size mismatch counts as a failure and returns -1 instead of a count.
    if (drawn.size() != whole.size()) {
        ADD_FAILURE() << "the window's picture is not at the scale";
        return -1;
    }
    const QRect area = DeviceRect(paneArea, scale);
    // The rounded corners are skipped. At 1.25 this is qCeil(3.75) = 4 device pixels, so a 4×4
    // square in each corner of the pane area goes uncompared.
    const int corner = qCeil(3 * scale);
    const QRect inner = area.adjusted(corner, corner, -corner, -corner);
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 &&
               std::abs(qBlue(a) - qBlue(b)) <= 2 && qAlpha(a) == qAlpha(b);
    };
    int differing = 0;
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x) {
            const QRgb shown = drawn.pixel(x, y);
            const QRgb meant = whole.pixel(x, y);
            // Outside the pane area a pixel must match exactly. Inside it, only pixels in the
            // inner rows or columns are compared, each channel within 2 and alpha equal, which
            // leaves out just the four corner squares.
            if (!area.contains(x, y)) {
                differing += shown != meant ? 1 : 0;
            } else if (inner.contains(x, y) || (x >= inner.left() && x <= inner.right()) ||
                       (y >= inner.top() && y <= inner.bottom())) {
                differing += near(shown, meant) ? 0 : 1;
            }
        }
    }
    return differing;
}

}  // namespace velmora::testing
