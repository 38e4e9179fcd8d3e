/*
 * Base for the verification pages. It holds the shared client context and a SkinHost that takes
 * the page's clicks, and it offers builders that give labels, boxes, buttons, result boxes and
 * frames one look. It also runs the common gate before a paid check. A subclass builds its widgets
 * in its constructor, registers its click handler on host(), and names its kind; the payment
 * dialog and the pane's order routing both use that kind.
 */
#include "queries/VerificationPage.h"

#include <QPlainTextEdit>

#include "payment/PaymentPasswordDialog.h"
#include "queries/VerificationPane.h"
#include "shell/AccountState.h"
#include "shell/ClientContext.h"
#include "shell/Constants.h"
#include "shell/Prompter.h"
#include "ui/HintEdit.h"
#include "ui/Palette.h"
#include "ui/SkinHost.h"
#include "ui/SkinLabel.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinPanel.h"
#include "ui/SkinPictureButton.h"

namespace velmora {
namespace {}  // namespace

VerificationPage::VerificationPage(ClientContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    // Created here so that subclass constructors, which run after this one, can already register
    // on host().
    host_ = new SkinHost(this);
}

void VerificationPage::StartPaidVerification(std::initializer_list<HintEdit*> boxes) {
    const AccountState& account = context_.account;
    // The checks run in order: being logged out or having an empty box refuses silently, while the
    // lowest level and a short balance each get a message.
    if (!account.LoggedIn) {
        return;
    }
    if (account.LevelName == Level::Personal) {
        context_.prompter.SkinMessage(QStringLiteral("当前级别不能使用该功能"), MessageButtons::Ok,
                                      {}, MessageIcon::Information);
        return;
    }
    for (HintEdit* box : boxes) {
        if (box->isEmptyOrHint()) {
            return;
        }
    }
    // Equality passes, so a balance of exactly VerificationFee opens the dialog. If the pane is
    // not set, nothing opens and nothing is said.
    if (account.AvailableCredit >= VerificationFee) {
        if (VerificationPane* pane = context_.panes.verification) {
            PaymentPasswordDialog::Open(context_, *pane, kind());
        }
        return;
    }
    context_.prompter.SkinMessage(QStringLiteral("信用点账户余额不足"), MessageButtons::Ok, {},
                                  MessageIcon::Warning);
}

SkinLabel* VerificationPage::AddLabel(QWidget* on, const QPoint& place, const QString& text,
                                      const QColor& colour, int size) {
    auto* label =
        new SkinLabel(on, QRect(place, QSize(200, 24)), text, colour, Palette::Face(), size);
    // Created 200 wide only so it can be measured; the final width is the text's size hint plus 4
    // (e.g. 60 becomes 64), with the height fixed at 24.
    label->resize(label->sizeHint().width() + 4, 24);
    label->setAccessibleName(text);
    return label;
}

HintEdit* VerificationPage::AddBox(QWidget* on, const QRect& place, const QString& name) {
    EditStyle style;
    style.typingColour = Palette::Plain;
    style.fontFamily = Palette::Face();
    style.pixelSize = 13;
    auto* box = new HintEdit(on, place, QString(), false, style);
    box->setAccessibleName(name);
    // A page may lower this limit afterwards, as the ID-number box does.
    box->setMaxLength(60);
    return box;
}

SkinPictureButton* VerificationPage::AddButton(QWidget* on, const QRect& place,
                                               const QString& caption) {
    PictureButtonStyle style =
        PictureButtonStyle::Sidebar(SkinPictureButton::LoadButtonStateImages());
    style.pixelSize = 13;
    return new SkinPictureButton(on, place, caption, style);
}

QPlainTextEdit* VerificationPage::AddResultBox(QWidget* on, const QRect& place) {
    auto* box = new QPlainTextEdit(on);
    box->setGeometry(place);
    box->setReadOnly(true);
    box->setAccessibleName(QStringLiteral("查询结果"));
    // Colours and font come from Palette, so the result box matches the skinned labels around it.
    box->setStyleSheet(QStringLiteral("QPlainTextEdit { border: none; background: %1; color: %2;"
                                      " font-family: \"%3\"; font-size: 13px; }")
                           .arg(Palette::Surface.name(), Palette::Value.name(), Palette::Face()));
    return box;
}

QWidget* VerificationPage::AddFrame(const QRect& place, const QString& header, int headerHeight) {
    auto* frame = new SkinPanel(this, place, Palette::Surface, Palette::CardBorder);
    if (!header.isEmpty()) {
        // The band and the title share one rectangle; the title is created second, so it lies on
        // top. An empty header leaves a plain bordered panel.
        new SkinPanel(frame, QRect(1, 1, place.width() - 2, headerHeight), Palette::CardHeader,
                      Palette::CardHeader);
        auto* title = new SkinLabel(frame, QRect(1, 1, place.width() - 2, headerHeight), header,
                                    Palette::Value, Palette::Face(), 13);
        title->setAccessibleName(header);
    }
    // The frame has no host of its own: clicks on it go to the page's.
    return frame;
}

}  // namespace velmora
