#include "app/StartClient.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QMenu>

#include <memory>

#include "account/LoginPane.h"
#include "app/ApplicationIcon.h"
#include "app/ClientWindows.h"
#include "app/OrderTray.h"
#include "app/SingleClient.h"
#include "protocol/Transport.h"
#include "recharge/OrderTracker.h"
#include "shell/AccountState.h"
#include "shell/Clock.h"
#include "shell/EventLoopTransport.h"
#include "shell/MainWindow.h"
#include "shell/QtPrompter.h"
#include "ui/Accessibility.h"
#include "ui/Palette.h"

namespace velmora {
namespace {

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
// and the windows built on them when its timer fires. It holds the user's data folder.
class DesktopClient final : public ClientProgram {
public:
    explicit DesktopClient(std::unique_ptr<SingleClient> single)
        : single_(std::move(single)),
          // The service's address: the environment over ~/.config/velmora/velmora.conf (README).
          transport_(network_),
          context_{account_, EndpointsFromConfiguration(), transport_, prompter_, clock_, {}} {
        PrepareFonts();
        InstallSkinAccessibility();
        // Every window made from here on (the splash is the starter's) and the tray's icon.
        InstallApplicationIcon();
        // A later start on the same data folder.
        QObject::connect(single_.get(), &SingleClient::comeForwardAsked, single_.get(),
                         [this] { BringUpMainWindow(context_); });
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
            AddOrderReceiptEntries(context, entry, order);
        });
        ShowClientWindows(context);
    }
    std::optional<EarlyEnd> earlyEnd() const override { return std::nullopt; }

private:
    // First, so that the data folder is given up only once everything that writes in it is gone.
    std::unique_ptr<SingleClient> single_;
    CurlTransport network_;
    EventLoopTransport transport_;
    AccountState account_;
    QtPrompter prompter_;
    Clock clock_;
    ClientContext context_;
    // Last, so the windows go before the objects they were built on.
    std::unique_ptr<MainWindow> mainWindow_;
};

// A start that is not the user's client: it only handed over to the one running, or could not.
class EndedStart final : public ClientProgram {
public:
    explicit EndedStart(EarlyEnd end) : end_(std::move(end)) {}
    void ShowMainWindow() override {}
    std::optional<EarlyEnd> earlyEnd() const override { return end_; }

private:
    EarlyEnd end_;
};

EarlyEnd EndOfStart(SingleClient::Start start, const SingleClient& single) {
    const QString lockFile = QDir::toNativeSeparators(single.lockFileName());
    switch (start) {
        case SingleClient::Start::HandedOver:
            return {0, {}};
        case SingleClient::Start::NoAnswer:
            return {1, QStringLiteral("Velmora 已经在运行，但没有响应，不能再启动一个。\n\n"
                                      "请等它恢复响应，或将它关闭后再启动。如果确定没有 Velmora "
                                      "在运行，请删除 %1 后再启动。")
                           .arg(lockFile)};
        case SingleClient::Start::NoLock:
        case SingleClient::Start::First:
            break;
    }
    const QString why = single.lockError() == QLockFile::PermissionError
                            ? QStringLiteral("没有写入这个文件夹的权限")
                            : QStringLiteral("无法写入这个文件");
    return {1, QStringLiteral("Velmora 无法启动：不能建立 %1（%2）。\n\n"
                              "Velmora 的订单记录保存在这个文件夹中，请检查这个文件夹的权限。")
                   .arg(lockFile, why)};
}

}  // namespace

std::unique_ptr<ClientProgram> MakeDesktopClient() {
    // First of all: a second client on the same data would be a second writer of its order books.
    auto single = std::make_unique<SingleClient>(SingleClient::DefaultFolder());
    const SingleClient::Start start = single->Take();
    if (start == SingleClient::Start::First) {
        return std::make_unique<DesktopClient>(std::move(single));
    }
    return std::make_unique<EndedStart>(EndOfStart(start, *single));
}

}  // namespace velmora
