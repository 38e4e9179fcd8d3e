/*
 * Lays out the funds overview over one background picture and fills it from the shared account
 * record. BuildControls creates the labels, picture boxes and image buttons. WriteAccountState
 * then writes the level, balances and arrival time, and calls ApplySignInLine, which works out the
 * sign-in line, stores its amount back into the record and enables or disables the personal
 * centre's sign-in button. Link clicks go through the SkinHost to OnClick, which acts only for a
 * logged-in account, while the fund buttons call OpenFundTab directly. Other panes and tabs open
 * through callbacks held in the context, each checked before use.
 */
#include "centre/FundsOverviewPane.h"

#include <QLabel>

#include "centre/LevelDisplay.h"
#include "centre/PersonalCentrePane.h"
#include "centre/SignInLine.h"
#include "shell/AccountState.h"
#include "shell/MainWindow.h"
#include "shell/Prompter.h"
#include "ui/Artwork.h"
#include "ui/ImageButtonStyle.h"
#include "ui/Palette.h"
#include "ui/SkinFont.h"
#include "ui/SkinHost.h"
#include "ui/SkinImage.h"
#include "ui/SkinLabel.h"
#include "ui/SkinLinkLabel.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinPanel.h"
#include "ui/SkinPictureButton.h"

namespace velmora {
namespace {

constexpr int kBarLeft = 202;
constexpr int kBarTop = 76;
constexpr int kBarHeight = 23;
// The marker's top is 6 px below the bar's, so it sits within the bar's 23-px height.
constexpr int kMarkerTop = 82;
// The sign-in status and the claimable amount share this line; the amount's x follows the status
// width.
constexpr int kSignInLeft = 20;
constexpr int kSignInTop = 148;
constexpr int kSignInHeight = 18;

QLabel* MakePictureBox(QWidget* parent, const QRect& geometry, const QPixmap& picture) {
    auto* box = new QLabel(parent);
    box->setGeometry(geometry);
    box->setPixmap(picture);
    FollowDeviceRatio(box);
    // The picture keeps its own size: narrowing the box cuts it (the level bar).
    box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Clicks pass through these pictures to the controls and background under them.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    return box;
}

QString SignInAmountCaption(const QString& amount) {
    return amount + QStringLiteral(" 信用点/元");
}

}  // namespace

FundsOverviewPane::FundsOverviewPane(ClientContext& context, QWidget* parent, const QRect& geometry)
    : Pane(context, parent, geometry) {}

void FundsOverviewPane::BuildControls() {
    host_ = new SkinHost(this, QStringLiteral(":/client/funds/overview_background.svg"), size());

    // The background holds the table of funds too (one picture instead of two overlapping).

    levelLine_ = new SkinLabel(this, QRect(195, 21, 456, 56), QStringLiteral("您的账户级别为："),
                               Palette::Accent, Palette::Face(), 24);
    new SkinLabel(this, QRect(200, 105, 240, 18),
                  QStringLiteral("升级账户级别以获取更多的用户特权与功能"), Palette::Note,
                  Palette::SerifFace(), 12);
    upgradeLink_ = new SkinLinkLabel(this, QRect(440, 104, 55, 18), QStringLiteral("点击升级"),
                                     Palette::Accent, Palette::Accent);
    upgradeLink_->setHandCursor(true);

    signInBand_ = new SkinPanel(this, QRect(9, 135, 688, 40), Palette::SignInBand,
                                Palette::SignInBandBorder, 150);
    autoSignInLink_ =
        new SkinLinkLabel(this, QRect(605, 149, 80, 18), QStringLiteral("设置自动签到"),
                          Palette::Accent, Palette::Accent, Palette::SerifFace(), 12);
    autoSignInLink_->setHandCursor(true);
    signInStatus_ = new SkinLabel(this, QRect(kSignInLeft, kSignInTop, 490, kSignInHeight),
                                  QString(), Palette::Caption, Palette::SerifFace(), 12);
    // Starts at "0"; ApplySignInLine later moves it to just after the status text.
    claimable_ = new SkinLabel(this, QRect(518, kSignInTop, 106, kSignInHeight),
                               SignInAmountCaption(QStringLiteral("0")), Palette::Price);

    badge_ = MakePictureBox(this, QRect(60, 14, 104, 104), QPixmap());
    // Created at full width; WriteAccountState narrows the box to the level's bar width, and the
    // top-left alignment crops the picture rather than scaling it.
    levelBar_ = MakePictureBox(this, QRect(kBarLeft, kBarTop, LevelBarFullWidth, kBarHeight),
                               RenderArtwork(QStringLiteral(":/client/funds/level_bar.svg"),
                                             QSize(LevelBarFullWidth, kBarHeight)));
    // WriteAccountState moves the marker to the bar's right end once a level is known.
    barMarker_ = MakePictureBox(
        this, QRect(579, kMarkerTop, 10, 10),
        RenderArtwork(QStringLiteral(":/client/funds/level_marker.svg"), QSize(10, 10)));

    // The balances table: icon, caption, small icon and value per row.
    const struct {
        int captionY;
        int captionWidth;
        const char* caption;
        const char* icon;
        const char* smallIcon;
        // Where the loop stores the value label it creates, so funds_ and the other balance
        // members are set here.
        QLabel** value;
        int valueY;
    } rows[] = {
        {239, 56, "账户资金", "row_funds", "row_yuan", &funds_, 241},
        {301, 70, "可用信用点", "row_credit", "row_point", &availableCredit_, 302},
        {361, 70, "冻结信用点", "row_frozen", "row_point", &frozenCredit_, 362},
        {420, 70, "提现资金", "row_withdrawing", "row_yuan", &withdrawingFunds_, 422},
    };
    for (const auto& row : rows) {
        // The centre of a 24-px caption, on which both icons are centred. Example: captionY 239
        // gives 251, so the 32-px icon's top is 235 and the 16-px icon's is 243.
        const int middle = row.captionY + 12;
        MakePictureBox(
            this, QRect(32, middle - 16, 32, 32),
            RenderArtwork(QStringLiteral(":/client/funds/%1.svg").arg(QLatin1String(row.icon)),
                          QSize(32, 32)));
        MakePictureBox(
            this, QRect(177, middle - 8, 16, 16),
            RenderArtwork(QStringLiteral(":/client/funds/%1.svg").arg(QLatin1String(row.smallIcon)),
                          QSize(16, 16)));
        AddCaption(QRect(86, row.captionY, row.captionWidth, 24), QString::fromUtf8(row.caption));
        *row.value = AddValue(QRect(205, row.valueY, 95, 24), QStringLiteral("0"));
    }
    // Transferring credit sits in the right column beside the frozen-credit row, outside the
    // loop's layout.
    AddCaption(QRect(408, 361, 84, 24), QStringLiteral("转出中的信用点"));
    transferringCredit_ = AddValue(QRect(535, 362, 95, 24), QStringLiteral("0"));
    AddCaption(QRect(358, 423, 110, 24), QStringLiteral("预计提现到账时间："));
    arrivalTime_ = AddCaption(QRect(474, 424, 194, 24), QStringLiteral("当前没有提现订单"));

    // tab is the number handed to the openFundTab callback; both transfer buttons open tab 2.
    const struct {
        FundButton which;
        QPoint at;
        const char* caption;
        const char* pictures;
        int tab;
    } buttons[] = {
        {TopUpButton, {352, 234}, "账户充值", ":/client/funds/recharge", 1},
        {WithdrawButton, {549, 234}, "资金提现", ":/client/funds/withdraw", 3},
        {ToCreditButton, {352, 295}, "余额转信用点", ":/client/funds/to_credit", 2},
        {ToFundsButton, {549, 295}, "信用点转余额", ":/client/funds/to_funds", 2},
    };
    for (const auto& b : buttons) {
        const QRect place(b.at, QSize(130, 32));
        auto* button = new SkinPictureButton(
            this, place, QString(), ImageButtonStyle(QString::fromUtf8(b.pictures), place.size()));
        // The button shows no text, so its caption goes only to its accessible name.
        button->setAccessibleName(QString::fromUtf8(b.caption));
        const int tab = b.tab;
        connect(button, &SkinControl::clicked, this, [this, tab] { OpenFundTab(tab); });
        buttons_[b.which] = button;
    }

    // The host reports clicks here, but OnClick reacts only to the two links; the image buttons
    // are served by their own clicked connections.
    host_->onClick([this](SkinControl& control) { OnClick(control); });
}

// Captions and values differ only in size, weight and colour; the transparent background lets the
// background picture show through.
QLabel* FundsOverviewPane::AddCaption(const QRect& geometry, const QString& text) {
    auto* label = new QLabel(text, this);
    label->setGeometry(geometry);
    label->setFont(SkinFont(Palette::Face(), 12));
    label->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(Palette::Caption.name()));
    return label;
}

QLabel* FundsOverviewPane::AddValue(const QRect& geometry, const QString& text) {
    auto* label = new QLabel(text, this);
    label->setGeometry(geometry);
    label->setFont(SkinFont(Palette::Face(), 14, true));
    label->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(Palette::Price.name()));
    return label;
}

void FundsOverviewPane::WriteAccountState() {
    const AccountState& account = context().account;
    levelLine_->setText(QStringLiteral("您的账户级别为：") + account.LevelName);
    // For a level that LevelDisplayFor does not know, the badge, bar, marker and shownBadge_ stay
    // as they were; only the text line changes.
    if (const std::optional<LevelDisplay> display = LevelDisplayFor(account.LevelName)) {
        badge_->setPixmap(RenderArtwork(LevelBadgeResource(display->badge), badge_->size()));
        shownBadge_ = display->badge;
        levelBar_->resize(display->barWidth, kBarHeight);
        // The marker follows the bar's end: a bar width of 200 puts it at x 402.
        barMarker_->move(kBarLeft + display->barWidth, kMarkerTop);
    }

    // Also updates the record's SignInAmount and the personal centre's sign-in button.
    ApplySignInLine();

    funds_->setText(FormatAmount(account.AccountFunds));
    availableCredit_->setText(FormatAmount(account.AvailableCredit));
    frozenCredit_->setText(FormatAmount(account.FrozenCredit));
    transferringCredit_->setText(FormatAmount(account.TransferringCredit));
    withdrawingFunds_->setText(FormatAmount(account.WithdrawingFunds));
    // A negative amount is a pending withdrawal too.
    arrivalTime_->setText(account.WithdrawingFunds != Money()
                              ? account.WithdrawalArrivalTime + QStringLiteral("之前")
                              : QStringLiteral("当前没有提现订单"));
}

// Callable from outside the pane, so EnsureBuilt comes before any control is touched.
void FundsOverviewPane::ApplySignInLine() {
    EnsureBuilt();
    AccountState& account = context().account;
    const SignInLine line = ChooseSignInLine(account.SignInEnabled, account.SignedInToday,
                                             account.AutoSignIn, account.SignInAmount);
    // The record keeps the amount the line chose, and the next call starts from that stored
    // amount.
    account.SignInAmount = line.amount;
    signInStatus_->setText(line.text);
    signInStatus_->resize(line.width, kSignInHeight);
    claimable_->setText(SignInAmountCaption(line.amount));
    // The amount follows the status text: a width of 300 puts it at x 20 + 300 + 1 = 321.
    claimable_->move(kSignInLeft + line.width + 1, kSignInTop);
    // Skipped while the personal centre pane is not set in the context.
    if (PersonalCentrePane* centre = context().panes.personalCentre) {
        centre->signInButton()->setDisabled(!line.signInAllowed);
    }
}

// Every click is ignored while no account is logged in, including clicks on the upgrade link.
void FundsOverviewPane::OnClick(const SkinControl& control) {
    const AccountState& account = context().account;
    if (!account.LoggedIn) {
        return;
    }
    if (&control == upgradeLink_) {
        if (PersonalCentrePane* centre = context().panes.personalCentre) {
            centre->ShowCentreSubPane(PersonalCentrePane::SubPane::Upgrade);
        }
    } else if (&control == autoSignInLink_) {
        // The Personal level cannot use automatic sign-in; it gets a message and the settings
        // never open.
        if (account.LevelName == Level::Personal) {
            context().prompter.SkinMessage(QStringLiteral("您当前的级别不能使用该功能"),
                                           MessageButtons::Ok, QString(), MessageIcon::Information);
            return;
        }
        // Each request callback is optional and is called only when set; OpenFundTab does the
        // same.
        if (const auto& open = context().panes.requests.openAutoSignIn) {
            open();
        }
    }
}

void FundsOverviewPane::OpenFundTab(int tab) {
    if (const auto& open = context().panes.requests.openFundTab) {
        open(tab);
    }
}

}  // namespace velmora
