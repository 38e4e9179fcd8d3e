#include "app/StartClient.h"

#include <QApplication>
#include <QDateTime>
#include <QFont>
#include <QFontDatabase>
#include <QMenu>
#include <QTimer>

#include <cstdio>
#include <memory>

#include "account/LoginPane.h"
#include "app/ClientWindows.h"
#include "app/OrderTray.h"
#include "protocol/Transport.h"
#include "recharge/OrderTracker.h"
#include "records/Receipt.h"
#include "records/ReceiptOutput.h"
#include "shell/AccountState.h"
#include "shell/Clock.h"
#include "shell/EventLoopTransport.h"
#include "shell/MainWindow.h"
#include "shell/QtPrompter.h"
#include "shell/StartupWindow.h"
#include "ui/Accessibility.h"
#include "ui/Palette.h"

namespace velmora {
namespace {

// A finished order's tray entry offers its receipt, as its records row does.
void AddReceiptEntries(ClientContext& context, QMenu& entry, const TrackedOrder& order) {
    if (order.stage != TrackedOrder::Stage::Succeeded &&
        order.stage != TrackedOrder::Stage::Refunded) {
        return;
    }
    Receipt receipt;
    receipt.shop = context.account.UserName;
    receipt.number = order.number;
    receipt.kind = order.kind;
    receipt.target = order.target;
    receipt.faceValue = order.faceValue;
    receipt.paid = QString::number(order.price, 'f', 2);
    receipt.status = order.status;
    receipt.submitted = order.submittedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    entry.addAction(QStringLiteral("打印小票…"), &entry,
                    [&context, receipt] { PrintReceipt(context, receipt); });
    entry.addAction(QStringLiteral("保存小票为PDF…"), &entry,
                    [&context, receipt] { SaveReceiptAsPdf(context, receipt); });
}

const QStringList kSansFaces = {QStringLiteral("WenQuanYi Micro Hei"),
                                QStringLiteral("Noto Sans CJK SC"),
                                QStringLiteral("WenQuanYi Zen Hei")};
const QStringList kSongFaces = {QStringLiteral("WenQuanYi Zen Hei"),
                                QStringLiteral("Noto Serif CJK SC"),
                                QStringLiteral("WenQuanYi Micro Hei")};

// With VELMORA_TRACE_STARTUP set, the moments of the start go to the console as milliseconds
// since the epoch ("startup splash-shown 1765...") for the start-up benchmark.
void TraceStartup(const char* moment) {
    static const bool tracing = qEnvironmentVariableIsSet("VELMORA_TRACE_STARTUP");
    if (tracing) {
        std::fprintf(stderr, "startup %s %lld\n", moment,
                     static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
    }
}

}  // namespace

void PrepareFonts() {
    QFont::insertSubstitutions(Palette::Face(), kSansFaces);
    QFont::insertSubstitutions(QStringLiteral("Microsoft YaHei"), kSansFaces);
    QFont::insertSubstitutions(Palette::SerifFace(), kSongFaces);
    QFont::insertSubstitutions(QStringLiteral("SimSun"), kSongFaces);
    bool songAvailable = false;
    for (const QString& face : kSongFaces) {
        songAvailable = songAvailable || QFontDatabase::hasFamily(face);
    }
    // "宋体" at 12 pixels, or the system's face at that size when no substitute is installed.
    QFont font = songAvailable ? QFont(Palette::SerifFace()) : QApplication::font();
    font.setPixelSize(12);
    QApplication::setFont(font);
}

int StartClient(int argc, char** argv) {
    TraceStartup("T0-main");
    QApplication app(argc, argv);
    TraceStartup("T1-app");
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    // The program ends when the main window closes, whatever other windows are open.
    QApplication::setQuitOnLastWindowClosed(false);
    PrepareFonts();
    TraceStartup("T2-fonts");
    InstallSkinAccessibility();
    TraceStartup("T3-access");

    CurlTransport network;
    EventLoopTransport transport(network);
    AccountState account;
    QtPrompter prompter;
    Clock clock;
    // The service's address: the environment over ~/.config/velmora/velmora.conf (README).
    ClientContext context{account, EndpointsFromConfiguration(), transport, prompter, clock, {}};
    TraceStartup("T4-context");

    std::unique_ptr<MainWindow> mainWindow;
    StartupWindow* splash = nullptr;
    splash = new StartupWindow([&] {
        TraceStartup("tick");
        mainWindow.reset(BuildClientWindows(context));
        prompter.setOwner(mainWindow.get());
        context.panes.orders->StartFollowing();
        auto* tray = new OrderTray(context, *context.panes.orders, mainWindow.get());
        tray->AddEntryActions([&context](QMenu& entry, const TrackedOrder& order) {
            AddReceiptEntries(context, entry, order);
        });
        mainWindow->show();
        context.panes.login->show();
        context.panes.login->raise();
        splash->deleteLater();
        QTimer::singleShot(0, [] { TraceStartup("main-window"); });
    });
    TraceStartup("T5-splash-built");
    splash->show();
    TraceStartup("T6-splash-show");
    QTimer::singleShot(0, [] { TraceStartup("splash-shown"); });

    // Whatever ends the program, the windows go before the objects they were built on.
    bool exited = false;
    auto exitRoutine = [&] {
        if (exited) {
            return;
        }
        exited = true;
        mainWindow.reset();
    };
    QObject::connect(&app, &QCoreApplication::aboutToQuit, exitRoutine);
    const int status = QApplication::exec();
    exitRoutine();
    return status;
}

}  // namespace velmora
