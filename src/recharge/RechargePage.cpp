/*
 * Gives every recharge page its shared parts (captions, number boxes, the price row) and the price
 * query that decides whether the page can be paid. RunPriceQuery sends the page's fields through
 * CallScript, passes the answer to ReadPriceAnswer, and applies the verdict to the price label,
 * the priceReady_ flag and the pay button together. ForgetPrice and ResetPrice undo that state
 * when an input changes. Each use of price_ and pay_ checks for null, so a page that never calls
 * AddPriceRow simply has no price or button.
 */
#include "recharge/RechargePage.h"

#include "shell/AccountState.h"
#include "shell/ClientContext.h"
#include "shell/Prompter.h"
#include "ui/Artwork.h"
#include "ui/HintEdit.h"
#include "ui/ImageButtonStyle.h"
#include "ui/KeyboardFocus.h"
#include "ui/Palette.h"
#include "ui/SkinHost.h"
#include "ui/SkinLabel.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinPictureButton.h"

namespace velmora {
namespace {

// The same size sets the button's rect and renders its disabled artwork, so the two line up.
constexpr QSize kPayButtonSize(143, 43);

}  // namespace

RechargePage::RechargePage(ClientContext& context, QWidget* parent, QWidget* focusHolder)
    : QWidget(parent), context_(context), focusHolder_(focusHolder) {
    host_ = new SkinHost(this);
}

void RechargePage::MoveFocusToHolder() {
    ReleaseCaret(focusHolder_);
}

void RechargePage::PayOnEnter(QLineEdit* box) {
    // The flag is read when Enter is pressed, not when this is connected, so one box switches
    // between inert and paying as queries succeed or fail.
    connect(box, &QLineEdit::returnPressed, this, [this] {
        if (priceReady() && pay_ != nullptr) {
            pay_->activate();
        }
    });
}

SkinLabel* RechargePage::AddCaption(const QPoint& place, const QString& text) {
    auto* label = new SkinLabel(this, QRect(place, QSize(80, 24)), text, Palette::Caption,
                                Palette::Face(), 14);
    label->setAccessibleName(text);
    return label;
}

HintEdit* RechargePage::AddNumberBox(const QRect& place, const QString& hint) {
    EditStyle style;
    style.typingColour = Palette::Plain;
    style.fontFamily = Palette::Face();
    style.pixelSize = 15;
    auto* box = new HintEdit(this, place, hint, false, style);
    box->setAccessibleName(hint);
    box->setMaxLength(20);
    return box;
}

void RechargePage::AddPriceRow(const QString& samplePrice, const QPoint& caption,
                               const QRect& label, const QPoint& pay) {
    AddCaption(caption, QStringLiteral("充值价格："));
    price_ = new SkinLabel(this, label, samplePrice, Palette::Price, Palette::Face(), 20);
    price_->setBold(true);
    PictureButtonStyle style =
        ImageButtonStyle(QStringLiteral(":/client/recharge/pay"), kPayButtonSize);
    style.disabled =
        RenderArtworkImage(QStringLiteral(":/client/recharge/pay_disabled.svg"), kPayButtonSize);
    pay_ = new SkinPictureButton(this, QRect(pay, kPayButtonSize), QString(), style);
    pay_->setAccessibleName(QStringLiteral("立即充值"));
    // Only a successful RunPriceQuery enables the button.
    pay_->setEnabled(false);
}

void RechargePage::FillOrder(PendingOrder& order) const {
    // The price is read back from the label, so the order carries the amount the user saw;
    // subclasses fill the remaining fields after calling this.
    order.price = ShownPrice();
}

void RechargePage::SetSessionState(bool loggedOut) {
    // Logging in enables nothing here; the button waits for a price query.
    if (loggedOut && pay_ != nullptr) {
        pay_->setEnabled(false);
    }
}

Money RechargePage::ShownPrice() const {
    if (price_ == nullptr) {
        return {};
    }
    // Label text that PriceFromLabel cannot read gives a zero amount instead of no value.
    return PriceFromLabel(price_->text()).value_or(Money());
}

void RechargePage::ResetPrice() {
    if (price_ != nullptr) {
        price_->setText(QStringLiteral("--"));
    }
    // Used when an input makes the shown price stale; ForgetPrice alone keeps the label's text.
    ForgetPrice();
}

void RechargePage::ForgetPrice() {
    priceReady_ = false;
    if (pay_ != nullptr) {
        pay_->setEnabled(false);
    }
}

void RechargePage::RunPriceQuery(PriceQueryKind kind, const QStringList& pageFields,
                                 bool disableOnNetworkFailure) {
    const AccountState& account = context_.account;
    // A price is this account's: without one logged in there is nobody to ask for.
    if (!account.LoggedIn) {
        // The label keeps whatever it showed.
        ForgetPrice();
        return;
    }
    const std::optional<ServerResponse> answer =
        CallScript(context_, QStringLiteral("chaxunjinhuojia.php"),
                   PriceQueryFields(kind, account.UserName, account.LoginPassword, pageFields));
    // With no answer the flag is cleared but the label is left as it was; with
    // disableOnNetworkFailure false the button also keeps its state, while Enter, which checks the
    // flag, does nothing.
    if (!answer) {
        priceReady_ = false;
        if (disableOnNetworkFailure && pay_ != nullptr) {
            pay_->setEnabled(false);
        }
        return;
    }
    const PriceVerdict verdict = ReadPriceAnswer(kind, *answer);
    switch (verdict.outcome) {
        case PriceVerdict::Outcome::Priced:
            if (price_ != nullptr) {
                // A verdict price of "9.98" shows as "9.98元", which ShownPrice later parses for
                // the order.
                price_->setText(verdict.price + QStringLiteral("元"));
            }
            priceReady_ = true;
            if (pay_ != nullptr) {
                pay_->setEnabled(true);
            }
            // Runs after the flag and button are set, so an override already sees a payable page.
            OnPriced();
            return;
        case PriceVerdict::Outcome::Refused:
            if (price_ != nullptr) {
                price_->setText(QStringLiteral("--"));
            }
            // An empty message, as the fixed-line refusal gives, changes the page without a
            // prompt.
            if (!verdict.message.isEmpty()) {
                context_.prompter.SkinMessage(verdict.message, MessageButtons::Ok, {},
                                              MessageIcon::Warning);
            }
            ForgetPrice();
            return;
    }
}

}  // namespace velmora
