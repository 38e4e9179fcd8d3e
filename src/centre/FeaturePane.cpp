/*
 * Shows what the account's level permits, laid out from two fixed tables. BuildControls creates a
 * caption and tick mark for each permission row, and a title, status line and disabled button for
 * each service. WriteAccountState works on those controls, so it must come after BuildControls; it
 * looks the level up in kLevels to tick rows and enable services. Clicks reach OnClick through the
 * SkinHost, which passes a service button on to OpenFeatureLink; that opens the shop in a browser
 * or copies an app's address through the Prompter.
 */
#include "centre/FeaturePane.h"

#include "shell/AccountState.h"
#include "shell/Prompter.h"
#include "ui/Artwork.h"
#include "ui/ImageButtonStyle.h"
#include "ui/Palette.h"
#include "ui/SkinHost.h"
#include "ui/SkinImage.h"
#include "ui/SkinLabel.h"
#include "ui/SkinPanel.h"
#include "ui/SkinPictureButton.h"

namespace velmora {
namespace {

// An address field holds this value when nothing is set up; each service compares against it to
// choose between acting and saying the work is still in progress.
const QString kNone = QStringLiteral("无");

// One permission row: its caption, the caption's top-left corner, and the x of its tick mark,
// which sits 3 px below the caption's top.
struct Permission {
    const char* caption;
    QPoint place;
    int markX;
};

// A row's index here is its bit in LevelFeatures::ticked and the row number isTicked takes, so
// reordering rows changes every level's ticks.
const Permission kPermissions[FeaturePane::PermissionCount] = {
    {"综合缴费：", {79, 73}, 149},    {"综合查询：", {79, 105}, 149},
    {"便民查询：", {79, 137}, 149},   {"每日签到：", {305, 73}, 376},
    {"自动签到：", {305, 105}, 376},  {"任务参与1：", {528, 73}, 599},
    {"任务参与2：", {528, 105}, 599},
};

// One service row: the icon is drawn 30 px above titlePlace, and a one-pixel rule is drawn 14 px
// above statusY to divide the rows.
struct ServiceRow {
    const char* title;
    QPoint titlePlace;
    int statusY;
    const char* button;
    int buttonY;
    const char* icon;
};

// Kept in Service enum order: OnClick turns a button's index into a Service, and WriteAccountState
// pairs the index with its address arrays.
const ServiceRow kServices[FeaturePane::ServiceCount] = {
    {"独立PC商城", {8, 217}, 189, "点击进入", 191, ":/client/funds/feature_pc.svg"},
    {"独立Wap手机商城", {8, 291}, 262, "移动设备中访问", 266, ":/client/funds/feature_wap.svg"},
    {"我的安卓APP应用", {8, 361}, 335, "复制下载地址", 336, ":/client/funds/feature_android.svg"},
    {"我的IOS app应用", {8, 433}, 409, "复制下载地址", 412, ":/client/funds/feature_ios.svg"},
};

// Per level: the ticked permission rows (bits in table order) and the services included.
struct LevelFeatures {
    const QString* level;
    unsigned ticked;
    int services;  // the first n services of the table are on
};

// Bit n of ticked ticks permission row n, and a level named in none of these entries takes the
// fallback in WriteAccountState. Example: Professional's 0b0101111 has bits 0 to 3 and 5 set, so
// every row but 自动签到 and 任务参与2 is ticked, and no service is on.
const LevelFeatures kLevels[] = {
    {&Level::Personal, 0b0000001, 0},           {&Level::Professional, 0b0101111, 0},
    {&Level::EnterpriseStandard, 0b0111111, 1}, {&Level::EnterpriseCustom, 0b0111111, 2},
    {&Level::EnterpriseFlagship, 0b1111111, 4},
};

}  // namespace

FeaturePane::FeaturePane(ClientContext& context, QWidget* parent, const QRect& geometry)
    : Pane(context, parent, geometry) {}

// Each row starts unticked, each status says the function is not enabled, and each button is
// disabled until WriteAccountState changes them.
void FeaturePane::BuildControls() {
    auto* host = new SkinHost(this);
    new SkinPanel(this, QRect(0, 0, 705, 477), Palette::Surface, Palette::Rule);
    level_ = new SkinLabel(this, QRect(290, 14, 208, 40), QString(),
                           Palette::Faded(Palette::Accent, 200), Palette::Face(), 20);
    for (int row = 0; row < PermissionCount; ++row) {
        const Permission& permission = kPermissions[row];
        new SkinLabel(this, QRect(permission.place, QSize(72, 20)),
                      QString::fromUtf8(permission.caption), Palette::Caption, Palette::Face(), 13);
        marks_[static_cast<std::size_t>(row)] =
            new SkinImage(this, QRect(permission.markX, permission.place.y() + 3, 20, 15));
        SetTicked(row, false);
    }
    const PictureButtonStyle button = SinglePictureButtonStyle(
        QStringLiteral(":/client/funds/feature_button.svg"), QSize(146, 35), 13);
    for (int n = 0; n < ServiceCount; ++n) {
        const ServiceRow& row = kServices[n];
        new SkinPanel(this, QRect(8, row.statusY - 14, 689, 1), Palette::Rule, Palette::Rule);
        // The icon stands over its title.
        new SkinImage(this, QRect(row.titlePlace.x(), row.titlePlace.y() - 30, 28, 28),
                      RenderArtwork(QString::fromUtf8(row.icon), QSize(28, 28)));
        new SkinLabel(this, QRect(row.titlePlace, QSize(190, 24)), QString::fromUtf8(row.title),
                      Palette::Value, Palette::Face(), 14);
        status_[n] =
            new SkinLabel(this, QRect(256, row.statusY, 184, 32),
                          QStringLiteral("未开通该功能权限"), Palette::Denied, Palette::Face(), 13);
        buttons_[n] = new SkinPictureButton(this, QRect(507, row.buttonY, 146, 35),
                                            QString::fromUtf8(row.button), button);
        buttons_[n]->setEnabled(false);
    }
    // The host reports a click on any skin control of the pane; OnClick acts only on the service
    // buttons.
    host->onClick([this](SkinControl& control) { OnClick(control); });
}

void FeaturePane::SetTicked(int row, bool ticked) {
    ticked_[static_cast<std::size_t>(row)] = ticked;
    marks_[static_cast<std::size_t>(row)]->setPixmap(
        RenderArtwork(ticked ? QStringLiteral(":/client/funds/feature_ticked.svg")
                             : QStringLiteral(":/client/funds/feature_empty.svg"),
                      QSize(20, 15)));
}

// Finds the service by comparing the clicked control's address with each button; any other control
// is ignored.
void FeaturePane::OnClick(const SkinControl& control) {
    for (int n = 0; n < ServiceCount; ++n) {
        if (&control == buttons_[n]) {
            OpenFeatureLink(static_cast<Service>(n));
            return;
        }
    }
}

// The PC shop opens in a browser; the other three copy their address to the clipboard and say so.
// An address equal to kNone gives a message that it is still being set up instead.
void FeaturePane::OpenFeatureLink(Service service) {
    const AccountState& account = context().account;
    Prompter& prompter = context().prompter;
    auto tell = [&](const QString& text) {
        prompter.SystemMessage(text, QStringLiteral("提示"), SystemIcon::Information);
    };
    switch (service) {
        case PcShop:
            if (account.ShopAddress != kNone) {
                prompter.OpenInBrowser(account.ShopAddress);
            } else {
                tell(QStringLiteral("商城正在架设中,暂未生效,请尽快与客服专员联系"));
            }
            return;
        case WapShop:
            if (account.WapShopAddress != kNone) {
                prompter.SetClipboardText(account.WapShopAddress);
                tell(QStringLiteral("Wap商城地址已复制到剪贴板，请将网址在移动设备端浏览器中打开"));
            } else {
                tell(QStringLiteral("Wap商城正在架设中,暂未生效,请尽快与客服专员联系"));
            }
            return;
        case AndroidApp:
            if (account.AndroidAppAddress != kNone) {
                prompter.SetClipboardText(account.AndroidAppAddress);
                tell(
                    QStringLiteral("安卓应用下载地址已复制到剪贴板，请下载至安卓设备中并安装，"
                                   "制作二维码可联系客服专员。"));
            } else {
                tell(QStringLiteral("应用制作中,暂未生效,请尽快与客服专员联系"));
            }
            return;
        case IosApp:
            if (account.IosAppAddress != kNone) {
                prompter.SetClipboardText(account.IosAppAddress);
                tell(
                    QStringLiteral("Ios应用下载地址已复制到剪贴板，请下载至Ios设备中并安装，"
                                   "制作二维码可联系客服专员。"));
            } else {
                tell(QStringLiteral("应用制作中,暂未生效,请尽快与客服专员联系"));
            }
            return;
        case ServiceCount:
            return;
    }
}

void FeaturePane::WriteAccountState() {
    const AccountState& account = context().account;
    const LevelFeatures* features = nullptr;
    // The loop does not stop at a match, so the last entry with an equal name is used.
    for (const LevelFeatures& level : kLevels) {
        if (*level.level == account.LevelName) {
            features = &level;
        }
    }
    // Only row 0 changes here: the other rows, the status lines and the buttons keep whatever an
    // earlier write left.
    if (features == nullptr) {
        // Another level: only the first row is set.
        SetTicked(0, true);
        level_->setText(account.LevelName);
        return;
    }
    for (int row = 0; row < PermissionCount; ++row) {
        SetTicked(row, (features->ticked >> row) & 1U);
    }
    const QString* addresses[ServiceCount] = {&account.ShopAddress, &account.WapShopAddress,
                                              &account.AndroidAppAddress, &account.IosAppAddress};
    const char* built[ServiceCount] = {"商城架设完成", "Wap商城架设完成", "应用已制作完成",
                                       "应用已制作完成"};
    const char* building[ServiceCount] = {"商城架设中", "Wap商城架设中", "应用制作中",
                                          "应用制作中"};
    for (int n = 0; n < ServiceCount; ++n) {
        // A level's services count switches on that many rows from the top: EnterpriseCustom's 2
        // enables the PC shop and the Wap shop, while both apps stay disabled.
        const bool on = n < features->services;
        buttons_[n]->setEnabled(on);
        if (!on) {
            status_[n]->setText(QStringLiteral("未开通该功能权限"));
            status_[n]->setTextColour(Palette::Denied);
            continue;
        }
        // An enabled service whose address is still kNone reads as being built; its button stays
        // usable and OpenFeatureLink answers with the same state.
        status_[n]->setText(QString::fromUtf8(*addresses[n] != kNone ? built[n] : building[n]));
        status_[n]->setTextColour(Palette::Accent);
    }
    level_->setText(account.LevelName);
}

}  // namespace velmora
