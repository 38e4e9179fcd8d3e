#include "app/StartClient.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QMenu>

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

namespace {

// The client the starter loads: what the exchanges stand on, made while the splash is shown,
// and the windows built on them when its timer fires.
class DesktopClient final : public ClientProgram {
public:
    DesktopClient()
        // The service's address: the environment over ~/.config/velmora/velmora.conf (README).
        : transport_(network_), context_{account_,   EndpointsFromConfiguration(),
                                         transport_, prompter_,
                                         clock_,     {}} {
        PrepareFonts();
        InstallSkinAccessibility();
    }
    void ShowMainWindow() override {
        if (mainWindow_) {
            return;
        }
        ClientContext& context = context_;
        mainWindow_.reset(BuildClientWindows(context));
        prompter_.setOwner(mainWindow_.get());
        context.panes.orders->StartFollowing();
        auto* tray = new OrderTray(context, *context.panes.orders, mainWindow_.get());
        tray->AddEntryActions([&context](QMenu& entry, const TrackedOrder& order) {
            AddReceiptEntries(context, entry, order);
        });
        ShowClientWindows(context);
    }

private:
    CurlTransport network_;
    EventLoopTransport transport_;
    AccountState account_;
    QtPrompter prompter_;
    Clock clock_;
    ClientContext context_;
    // Last, so the windows go before the objects they were built on.
    std::unique_ptr<MainWindow> mainWindow_;
};

}  // namespace

std::unique_ptr<ClientProgram> MakeDesktopClient() {
    return std::make_unique<DesktopClient>();
}

}  // namespace velmora
