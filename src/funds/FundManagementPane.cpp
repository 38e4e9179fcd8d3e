/*
 * Builds the fund-management pane: a three-tab side bar, a top-up form (an amount box, five
 * payment-channel radio buttons, a notice check box and a pay button) and a live balance label. A
 * SkinHost sends every click to OnClick, which selects a tab, chooses a channel, toggles the pay
 * button with the notice, or starts RequestTopUp. Tabs 2 and 3 show the credit-transfer and
 * withdrawal panes held in the context, not controls made here. A top-up calls the service script
 * with the chosen channel code and the normalised amount, then acts on the answer by channel: it
 * opens the browser, shows the service's text, or opens a QR payment layer for a payment link.
 */
#include "funds/FundManagementPane.h"

#include <string_view>

#include "funds/AmountRules.h"
#include "funds/CreditTransferPane.h"
#include "funds/QrPaymentWindow.h"
#include "funds/WithdrawalPane.h"
#include "protocol/Response.h"
#include "shell/AccountState.h"
#include "shell/Prompter.h"
#include "shell/ScriptOperation.h"
#include "ui/Artwork.h"
#include "ui/HintEdit.h"
#include "ui/ImageButtonStyle.h"
#include "ui/KeyboardFocus.h"
#include "ui/Palette.h"
#include "ui/ProgramFiles.h"
#include "ui/SkinCheckBox.h"
#include "ui/SkinHost.h"
#include "ui/SkinImage.h"
#include "ui/SkinLabel.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinPanel.h"
#include "ui/SkinPictureButton.h"
#include "ui/SkinRadioButton.h"

namespace velmora {
namespace {

// One payment channel: its radio button's place inside the channel panel, its caption, the code
// sent to the service and matched by ChooseChannel, and the title of its QR layer.
struct Channel {
    QRect place;
    const char* caption;
    const char* code;
    const char* qrTitle;  // null: no QR code for this channel
};

// The order sets the radio-button index, so channelButton(n) is entry n-1. Only qq, zhifubao and
// weixin have a QR title, so only their payment links can open QrPaymentWindow.
const Channel kChannels[FundManagementPane::ChannelCount] = {
    {{24, 72, 144, 24}, "银联无卡快捷支付", "kuaijie", nullptr},
    {{24, 123, 112, 24}, "QQ钱包支付", "qq", "手机QQ扫码支付"},
    {{24, 174, 96, 24}, "支付宝", "zhifubao", "手机支付宝扫码支付"},
    {{200, 194, 112, 24}, "信用卡支付", "xinyongka", nullptr},
    {{24, 225, 104, 24}, "微信支付", "weixin", "微信扫码支付"},
};

struct Tab {
    const char* caption;
    const char* icon;
};

// Indexed by tab number minus one: SelectFundTab's tabs 1 to 3 map to entries 0 to 2.
const Tab kTabs[3] = {
    {"账户充值", ":/client/funds/tab_topup.svg"},
    {"信用转换", ":/client/funds/tab_transfer.svg"},
    {"资金提现", ":/client/funds/tab_withdraw.svg"},
};

// Reads an image through ProgramFile; if the file can't be read, the QImage is null.
QImage StateImage(const char* file) {
    return QImage(ProgramFile(QString::fromLatin1(file)));
}

// A wallet's payment link: a scheme (a letter, then letters, digits, "+", "-" or "."), "://" and
// some text. WeChat's are "weixin://wxpay/bizpayurl?pr=…", others use their own schemes; the
// whole answer, separators included, is what the code must hold.
bool IsPaymentLink(std::string_view text) {
    const std::size_t separator = text.find("://");
    if (separator == std::string_view::npos || separator == 0 || separator + 3 >= text.size()) {
        return false;
    }
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!letter(text[0])) {
        return false;
    }
    // Checks the scheme characters after the first letter, up to the separator. The text after
    // "://" is never examined.
    for (const char c : text.substr(1, separator - 1)) {
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    return true;
}

}  // namespace

FundManagementPane::FundManagementPane(ClientContext& context, QWidget* parent,
                                       const QRect& geometry)
    : Pane(context, parent, geometry) {}

// Creates every control once. The accessors and methods that call Built or EnsureBuilt depend on
// the members set here. Every control is parented to this pane or one of its panels.
void FundManagementPane::BuildControls() {
    // The credit transfer and the withdrawal, made before these controls, stay over them (Pane
    // sees to that).
    auto* host = new SkinHost(this);
    new SkinPanel(this, QRect(1, 0, 180, 477), Palette::SidePanel, Palette::Rule);
    PictureButtonStyle tabStyle =
        PictureButtonStyle::Sidebar(SkinPictureButton::LoadButtonStateImages());
    tabStyle.pixelSize = 15;
    tabStyle.iconLayout = IconLayout::SideBySide;
    // Tab i sits at y = 2 + 51·i, which gives 2, 53 and 104. Each tab is 50 pixels high, leaving a
    // one-pixel gap.
    for (int i = 0; i < 3; ++i) {
        auto* tab = new SkinPictureButton(this, QRect(3, 2 + 51 * i, 176, 50),
                                          QString::fromUtf8(kTabs[i].caption), tabStyle);
        tab->setIcon(RenderArtwork(QString::fromUtf8(kTabs[i].icon), QSize(24, 24)));
        tabs_[static_cast<std::size_t>(i)] = tab;
    }

    // The balance, live, above the channel box.
    new SkinLabel(this, QRect(200, 14, 100, 24), QStringLiteral("当前账户余额："), Palette::Caption,
                  Palette::Face(), 14);
    // Written by WriteAccountState and reset to "0元" on logout.
    balance_ = new SkinLabel(this, QRect(300, 14, 300, 24), QStringLiteral("0元"), Palette::Price,
                             Palette::Face(), 15);

    auto* channels =
        new SkinPanel(this, QRect(192, 48, 680, 280), Palette::Surface, Palette::FundsBorder);
    new SkinLabel(channels, QRect(24, 20, 70, 24), QStringLiteral("充值金额："), Palette::Caption,
                  Palette::Face(), 13);
    new SkinPanel(channels, QRect(88, 10, 154, 38), Palette::Surface, Palette::ChoiceFrame);
    EditStyle amountStyle;
    amountStyle.frame = QColor();
    amountStyle.typingColour = Palette::Price;
    amountStyle.fontFamily = Palette::Face();
    amountStyle.pixelSize = 15;
    amount_ = new HintEdit(channels, QRect(93, 20, 143, 23), QString(), false, amountStyle);
    amount_->setAccessibleName(QStringLiteral("充值金额"));
    // Caps what can be typed. The text is normalised only when the user pays.
    amount_->setMaxLength(12);
    // Radio buttons are made in kChannels order, so channels_[n] and kChannels[n] describe the
    // same channel.
    for (int n = 0; n < ChannelCount; ++n) {
        channels_[static_cast<std::size_t>(n)] = new SkinRadioButton(
            channels, kChannels[n].place, QString::fromUtf8(kChannels[n].caption), Palette::Plain,
            Palette::Face(), 13);
    }
    new SkinImage(channels, QRect(368, 16, 256, 256),
                  RenderArtwork(QStringLiteral(":/client/funds/topup_art.svg"), QSize(256, 256)));
    // Takes the focus after a choice, so that no box keeps a caret; it draws nothing.
    focusHolder_ = new QWidget(channels);
    focusHolder_->setGeometry(352, 224, 40, 32);
    focusHolder_->setFocusPolicy(Qt::StrongFocus);
    focusHolder_->setAccessibleName(QStringLiteral("按钮1"));

    auto* confirmation =
        new SkinPanel(this, QRect(192, 344, 680, 113), Palette::Surface, Palette::FundsBorder);
    notice_ = new SkinCheckBox(
        confirmation, QRect(16, 16, 616, 24),
        QStringLiteral("我已了解：账户余额仅能提现至账户本人（注册时填写的姓名）银行卡中，"
                       "请您谨慎选择充值/付款。"),
        Palette::Caption, Palette::Face(), 13);
    pay_ = new SkinPictureButton(
        confirmation, QRect(15, 56, 125, 35), QString(),
        ImageButtonStyle(QStringLiteral(":/client/funds/topup_pay"), QSize(125, 35)));
    pay_->setAccessibleName(QStringLiteral("立即充值"));
    // Starts disabled. Only ticking the notice enables it in OnClick, and RequestTopUp returns at
    // once while it is disabled.
    pay_->setEnabled(false);

    // Every click on a skin control under this host goes to OnClick.
    host->onClick([this](SkinControl& control) { OnClick(control); });
    // Enter in the amount box presses the pay button (which acts once the notice is ticked).
    connect(amount_, &QLineEdit::returnPressed, pay_, &SkinControl::activate);
    // Gives the side-tab keys a way to read the current tab (selectedTab_) and to change it
    // through SelectFundTab, the same path a mouse click takes.
    InstallSideTabKeys(
        this, 3, [this] { return selectedTab_; }, [this](int tab) { SelectFundTab(tab); });
    // Applies the default "kuaijie" channel and the looks for tab 1, since nothing has chosen them
    // before this point.
    ChooseChannel(channel_);
    ShowTabLooks();
}

// Tabs are numbered 1 to 3; any other number gives null. EnsureBuilt is called before the array is
// read.
SkinPictureButton* FundManagementPane::tabButton(int tab) const {
    EnsureBuilt();
    return tab >= 1 && tab <= 3 ? tabs_[static_cast<std::size_t>(tab - 1)] : nullptr;
}

// Channels are numbered 1 to ChannelCount; any other number gives null.
SkinRadioButton* FundManagementPane::channelButton(int n) const {
    EnsureBuilt();
    return n >= 1 && n <= ChannelCount ? channels_[static_cast<std::size_t>(n - 1)] : nullptr;
}

// Matches the clicked control by address in a fixed order: tabs, then channels, then the notice,
// then the pay button. The first match returns. Channel slot n sends kChannels[n].code.
void FundManagementPane::OnClick(const SkinControl& control) {
    for (int tab = 1; tab <= 3; ++tab) {
        if (&control == tabButton(tab)) {
            SelectFundTab(tab);
            return;
        }
    }
    for (int n = 0; n < ChannelCount; ++n) {
        if (&control == channels_[static_cast<std::size_t>(n)]) {
            ChooseChannel(QString::fromLatin1(kChannels[n].code));
            return;
        }
    }
    if (&control == notice_) {
        // The pay button follows the tick: ticking enables it and unticking disables it.
        pay_->setEnabled(notice_->isChecked());
        ReleaseCaret(focusHolder_);
    } else if (&control == pay_) {
        RequestTopUp();
    }
}

// Tab numbers outside 1 to 3 are ignored. Tab 1 hides both sub-panes so that this pane's own
// top-up form shows. Tab 2 shows only the credit transfer and tab 3 only the withdrawal. A
// sub-pane that is null in the context is skipped.
void FundManagementPane::SelectFundTab(int tab) {
    if (tab < 1 || tab > 3) {
        return;
    }
    EnsureBuilt();
    selectedTab_ = tab;
    ShowTabLooks();
    if (CreditTransferPane* transfer = context().panes.creditTransfer) {
        transfer->setVisible(tab == 2);
        // Raised on every selection so that a shown sub-pane stays above this pane's controls.
        transfer->raise();
    }
    if (WithdrawalPane* withdrawal = context().panes.withdrawal) {
        withdrawal->setVisible(tab == 3);
        withdrawal->raise();
    }
}

void FundManagementPane::ShowTabLooks() {
    // The state images are read from the program's folder each time, as the buttons show them.
    const QImage down = StateImage("btn_down.png");
    const QImage normal = StateImage("btn_highlight1.png");
    for (int i = 1; i <= 3; ++i) {
        // The selected tab gets the down image for its first two image arguments; the other tabs
        // get the highlight image. Every tab gets the down image as its third argument.
        const bool chosen = i == selectedTab_;
        tabButton(i)->setStateImages(chosen ? down : normal, chosen ? down : normal, down,
                                     ImageMode::NineSlice, ButtonImageBorders);
    }
}

// The chosen button is checked, accent-coloured and bold; the rest are plain. A code not in
// kChannels checks no button but is still stored in channel_, and RequestTopUp sends it as given.
void FundManagementPane::ChooseChannel(const QString& code) {
    EnsureBuilt();
    for (int n = 0; n < ChannelCount; ++n) {
        SkinRadioButton* button = channels_[static_cast<std::size_t>(n)];
        const bool chosen = code == QString::fromLatin1(kChannels[n].code);
        button->setChecked(chosen);
        button->setTextColour(chosen ? Palette::Accent : Palette::Plain);
        QFont font = button->radioButton()->font();
        font.setBold(chosen);
        button->radioButton()->setFont(font);
    }
    channel_ = code;
    ReleaseCaret(focusHolder_);
}

// Runs in this order: return if logged out or the pay button is disabled, normalise the amount and
// write it back into the box, refuse a zero amount, call jiakuan.php, then branch on the answer by
// channel.
void FundManagementPane::RequestTopUp() {
    EnsureBuilt();
    AccountState& account = context().account;
    Prompter& prompter = context().prompter;
    if (!account.LoggedIn || !pay_->isEnabled()) {
        return;
    }
    // The normalised text is put back into the box, so the user sees the amount exactly as it is
    // sent.
    const QString amount = NormalisedAmountText(amount_->value());
    amount_->setValue(amount);
    // An amount that normalises to zero money is treated as bad input, and no call is made.
    if (NormalisedAmount(amount) == Money()) {
        prompter.SystemMessage(QStringLiteral("金额输入有误"), QStringLiteral("提示"),
                               SystemIcon::Error);
        return;
    }
    // Ties the call to the pay button. The result is read afterwards through paneGone and
    // keepButtonsDisabled.
    ScriptOperation op(context(), pay_);
    // Copied before the call, so the branches below test the channel that was actually sent.
    const QString channel = channel_;
    const std::optional<ServerResponse> answer =
        op.call(QStringLiteral("jiakuan.php"),
                {account.UserName, account.LoginPassword, channel, amount, QStringLiteral("1")});
    // If the pane went away during the call, nothing below may touch its members.
    if (op.paneGone()) {
        return;
    }
    if (!answer) {
        // The failure is already told.
    } else if (answer->is("维护")) {
        prompter.SystemMessage(QStringLiteral("该充值渠道正在维护,请使用其他充值方式"),
                               QStringLiteral("提示"), SystemIcon::Error);
    } else if (channel == QStringLiteral("kuaijie")) {
        // The quick-pay answer must have exactly two fields, and the user must answer Yes. Only
        // then is field 2 handed to the browser; any other answer shape does nothing here.
        if (answer->fieldCount() == 2 &&
            prompter.SystemMessage(
                QStringLiteral("确定向账户充值 ") + amount + QStringLiteral(" 元吗？"),
                QStringLiteral("提示"), SystemIcon::Question,
                SystemButtons::YesNo) == SystemResult::Yes) {
            // Only a web address is handed to the browser.
            prompter.OpenInBrowser(QString::fromStdString(answer->field(2)));
        }
    } else if (channel == QStringLiteral("xinyongka")) {
        // The service's word on this channel, as it came.
        if (!answer->empty()) {
            prompter.SystemMessage(QString::fromStdString(answer->text()), QStringLiteral("提示"),
                                   SystemIcon::Information);
        }
    } else if (!IsPaymentLink(answer->text())) {
        // No payment link: a refusal in the service's words, never drawn as a code to scan.
        prompter.SystemMessage(QString::fromStdString(answer->text()), QStringLiteral("提示"),
                               SystemIcon::Error);
    } else {
        // Finds the sent channel's QR title. A code not in kChannels, or one without a QR title,
        // opens no layer.
        for (const Channel& entry : kChannels) {
            if (channel == QString::fromLatin1(entry.code) && entry.qrTitle != nullptr) {
                QrPaymentWindow::Show(context(), QString::fromStdString(answer->text()),
                                      QString::fromUtf8(entry.qrTitle), amount);
            }
        }
    }
    if (!op.paneGone()) {
        // Payable again only with the notice accepted.
        op.keepButtonsDisabled();
        pay_->setEnabled(notice_->isChecked());
    }
}

// Uses ShortestAmount with "元" appended directly, unlike the withdrawal pane's FormatAmount, which
// adds a space.
void FundManagementPane::WriteAccountState() {
    balance_->setText(ShortestAmount(context().account.AccountFunds) + QStringLiteral("元"));
}

// Only logout resets the balance. Logging in leaves the label alone until WriteAccountState writes
// it.
void FundManagementPane::WriteSessionState(bool loggedOut) {
    if (loggedOut) {
        balance_->setText(QStringLiteral("0元"));
    }
}

}  // namespace velmora
