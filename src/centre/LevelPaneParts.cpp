/*
 * Builds the controls that two level panes place alike, each at fixed pixel positions and parented
 * to the given pane, plus two shared actions. Each Add function creates its widget on the pane.
 * Most of them return the widget so the caller can update it or wire it into its click handler
 * later.
 */
#include "centre/LevelPaneParts.h"

#include "shell/AccountState.h"
#include "shell/ClientContext.h"
#include "shell/MainWindow.h"
#include "shell/Prompter.h"
#include "ui/Artwork.h"
#include "ui/ImageButtonStyle.h"
#include "ui/Palette.h"
#include "ui/SkinCheckBox.h"
#include "ui/SkinImage.h"
#include "ui/SkinLabel.h"
#include "ui/SkinLinkLabel.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinPictureButton.h"

namespace velmora::LevelPaneParts {
namespace {}  // namespace

// The label is not returned, so its text cannot be changed afterwards; the accessible name repeats
// the caption for screen readers.
void AddCaption(QWidget* pane, int y, const QString& text) {
    auto* label =
        new SkinLabel(pane, QRect(48, y, 72, 32), text, Palette::Caption, Palette::Face(), 13);
    label->setAccessibleName(text);
}

SkinLabel* AddPaymentRow(QWidget* pane) {
    AddCaption(pane, 209, QStringLiteral("付费模式："));
    new SkinImage(pane, QRect(120, 202, 100, 47),
                  RenderArtwork(QStringLiteral(":/client/funds/tile_balance.svg"), QSize(100, 47)));
    // Starts with the balance of a default Money; the owning pane's WriteAccountState replaces it
    // with the account's funds.
    return new SkinLabel(pane, QRect(226, 224, 206, 25), BalanceText(Money()), Palette::Caption,
                         Palette::Face(), 12);
}

QString BalanceText(Money funds) {
    return QStringLiteral("账户可用余额为 ") + ShortestAmount(funds) + QStringLiteral(" 元");
}

SkinCheckBox* AddAgreement(QWidget* pane, int y) {
    return new SkinCheckBox(pane, QRect(85, y, 147, 32), QStringLiteral("我同意并已阅读了解:"),
                            Palette::Price, Palette::Face(), 12);
}

SkinLinkLabel* AddAgreementLink(QWidget* pane, int y) {
    return new SkinLinkLabel(pane, QRect(238, y, 122, 16), QStringLiteral("<用户开通/升级协议>"),
                             Palette::Accent, Palette::Price, Palette::Face(), 12);
}

// All three state images are rendered at the button's own 341×35 size and stretched.
SkinPictureButton* AddPayButton(QWidget* pane, const QString& caption) {
    PictureButtonStyle style;
    style.normal =
        RenderArtworkImage(QStringLiteral(":/client/funds/level_pay_normal.svg"), QSize(341, 35));
    style.hot =
        RenderArtworkImage(QStringLiteral(":/client/funds/level_pay_hot.svg"), QSize(341, 35));
    style.pressed =
        RenderArtworkImage(QStringLiteral(":/client/funds/level_pay_pressed.svg"), QSize(341, 35));
    style.mode = ImageMode::Stretch;
    style.borders = {};
    style.captionColour = Palette::OnAccent;
    style.fontFamily = Palette::Face();
    style.pixelSize = 14;
    style.effect = TextEffect::None;
    auto* button = new SkinPictureButton(pane, QRect(51, 376, 341, 35), caption, style);
    // Starts disabled; the pane enables it only while the agreement box is ticked.
    button->setEnabled(false);
    return button;
}

void OpenAgreement(ClientContext& context) {
    // The relative page is appended to WebUrl with no separator added.
    context.prompter.OpenInBrowser(QString::fromStdString(context.endpoints.WebUrl) +
                                   QStringLiteral("xieyi/zzfw.html"));
}

void OfferTopUp(ClientContext& context) {
    // Cancel or any other result than Ok ends here without opening anything.
    if (context.prompter.SkinMessage(QStringLiteral("账户余额不足,点击确认进入账户余额充值界面"),
                                     MessageButtons::CancelOk, {}, MessageIcon::Warning,
                                     /*focusLeft=*/true) != MessageResult::Ok) {
        return;
    }
    // With no openFundTab request set, confirming does nothing further.
    if (const auto& open = context.panes.requests.openFundTab) {
        open(1);
    }
}

}  // namespace velmora::LevelPaneParts
