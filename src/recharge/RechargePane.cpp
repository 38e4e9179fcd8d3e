/*
 * Builds the recharge pane: a side bar of six nav buttons, a QStackedWidget holding the five
 * recharge pages, and the game catalogue pane, which is shown over the stack for the sixth button.
 * selected_ holds the chosen button; ShowSelection marks it and switches the stack, and
 * SelectRechargePage also takes the caret out of the boxes. As the PaymentClient of recharge
 * orders, it finds the page of an order's kind to fill the order, builds the "chongzhijiekou.php"
 * request, reads the answer with ReadRechargeAnswer and passes lost answers to SettleLostOrder.
 * Session changes reach every page through WriteSessionState.
 */
#include "recharge/RechargePane.h"

#include <QEvent>
#include <QStackedWidget>

#include "protocol/Response.h"

#include "recharge/DataRechargePage.h"
#include "recharge/FixedLinePage.h"
#include "recharge/FuelCardPage.h"
#include "recharge/GameCardPane.h"
#include "recharge/OrderFollowUp.h"
#include "recharge/PhoneRechargePage.h"
#include "recharge/TencentRechargePage.h"
#include "shell/AccountState.h"
#include "shell/ClientContext.h"
#include "shell/MainWindow.h"
#include "shell/Prompter.h"
#include "shell/Session.h"
#include "ui/Artwork.h"
#include "ui/KeyboardFocus.h"
#include "ui/Palette.h"
#include "ui/SkinHost.h"
#include "ui/SkinImage.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinNavButton.h"
#include "ui/SkinPanel.h"

namespace velmora {
namespace {

struct SideEntry {
    const char* caption;
    const char* icon;
};

// Entry n-1 belongs to side button n; the first five must stay in the order the pages are added to
// the stack and the order of the kinds in RepeatOrder.
const SideEntry kSideEntries[RechargePane::SideButtonCount] = {
    {"手机充值", ":/client/recharge/side_phone.svg"},
    {"流量直充", ":/client/recharge/side_data.svg"},
    {"腾讯系列直充", ":/client/recharge/side_qq.svg"},
    {"加油卡充值", ":/client/recharge/side_fuel.svg"},
    {"固话/宽带充值", ":/client/recharge/side_fixed_line.svg"},
    {"游戏充值", ":/client/recharge/side_game.svg"},
};

}  // namespace

RechargePane::RechargePane(ClientContext& context, QWidget* parent, const QRect& geometry)
    : Pane(context, parent, geometry) {}

void RechargePane::BuildControls() {
    ClientContext& context = this->context();
    host_ = new SkinHost(this, QStringLiteral(":/client/recharge/background.svg"), size());

    // Takes the focus whenever no box should show a caret; it draws nothing.
    focusHolder_ = new QWidget(this);
    // It must accept focus (StrongFocus) to pull the caret out of the boxes; at 24 × 24 in the
    // corner it sits behind the other controls.
    focusHolder_->setGeometry(0, 0, 24, 24);
    focusHolder_->setFocusPolicy(Qt::StrongFocus);
    focusHolder_->setAccessibleName(QStringLiteral("综合缴费"));

    sideBar_ =
        new SkinPanel(this, QRect(1, 1, 156, 477), Palette::SideBand, Palette::SideBand, 100);
    NavButtonStyle side = NavButtonStyle::SideBar();
    side.colour = Palette::Caption;
    side.selectedColour = Palette::Accent;
    side.fontFamily = Palette::Face();
    side.effect = TextEffect::Halo;
    // Buttons are stacked 50 pixels apart from the top: button 6 sits at y 250, inside the
    // 477-high panel.
    for (int n = 1; n <= SideButtonCount; ++n) {
        // The first button's caption is a size larger than the others', whichever is chosen.
        side.pixelSize = n == 1 ? 16 : 15;
        // Keeping the selected size equal means choosing a button only changes its colour, never
        // its size.
        side.selectedPixelSize = side.pixelSize;
        const SideEntry& entry = kSideEntries[n - 1];
        auto* button = new SkinNavButton(sideBar_, QRect(0, 50 * (n - 1), 154, 50),
                                         QString::fromUtf8(entry.caption), side);
        button->setIcon(RenderArtwork(QString::fromUtf8(entry.icon), QSize(22, 22)));
        sideButtons_[static_cast<std::size_t>(n - 1)] = button;
    }

    new SkinImage(this, QRect(164, 12, 708, 40),
                  RenderArtwork(QStringLiteral(":/client/recharge/banner.svg"), QSize(708, 40)));

    pages_ = new QStackedWidget(this);
    pages_->setGeometry(160, 52, 720, 408);
    phone_ = new PhoneRechargePage(context, pages_, focusHolder_);
    data_ = new DataRechargePage(context, pages_, focusHolder_);
    tencent_ = new TencentRechargePage(context, pages_, focusHolder_);
    fuel_ = new FuelCardPage(context, pages_, focusHolder_);
    fixedLine_ = new FixedLinePage(context, pages_, focusHolder_);
    // The order of addWidget fixes index n-1 for page n, which page(), ShowSelection and
    // RepeatOrder all rely on.
    for (RechargePage* page :
         {static_cast<RechargePage*>(phone_), static_cast<RechargePage*>(data_),
          static_cast<RechargePage*>(tencent_), static_cast<RechargePage*>(fuel_),
          static_cast<RechargePage*>(fixedLine_)}) {
        pages_->addWidget(page);
        // A click on a page's empty area takes the caret out of its boxes.
        page->installEventFilter(this);
    }

    // Every control on the pane's host is reported here, but OnClick acts only on the side
    // buttons.
    host_->onClick([this](SkinControl& control) { OnClick(control); });
    InstallSideTabKeys(
        this, SideButtonCount, [this] { return selected_; },
        [this](int n) { SelectRechargePage(n); });
    // Building selects nothing: the caret stays where the user left it.
    ShowSelection(selected_);
    // Every page starts in the logged-out look, so no pay button is enabled before a login and a
    // price.
    WriteSessionState(true);
}

SkinNavButton* RechargePane::sideButton(int n) const {
    EnsureBuilt();
    // An n outside 1 to 6 gives null instead of indexing past the array.
    return n >= 1 && n <= SideButtonCount ? sideButtons_[static_cast<std::size_t>(n - 1)] : nullptr;
}

RechargePage* RechargePane::page(int n) const {
    EnsureBuilt();
    // Button 6 has no page in the stack, so page(6) is null.
    return n >= 1 && n <= PageCount ? static_cast<RechargePage*>(pages_->widget(n - 1)) : nullptr;
}

void RechargePane::OnClick(const SkinControl& control) {
    for (int n = 1; n <= SideButtonCount; ++n) {
        // Controls are matched by address; a click on anything else is ignored.
        if (&control == sideButton(n)) {
            SelectRechargePage(n);
            return;
        }
    }
}

void RechargePane::SelectRechargePage(int n) {
    // An out-of-range n changes neither the selection nor the caret.
    if (n < 1 || n > SideButtonCount) {
        return;
    }
    EnsureBuilt();
    selected_ = n;
    ShowSelection(n);
    ReleaseCaret(focusHolder_);
}

void RechargePane::ShowSelection(int n) {
    for (int i = 1; i <= SideButtonCount; ++i) {
        sideButton(i)->setSelected(i == n);
    }
    // With no catalogue in the context, choosing 6 only marks the button and the last page stays
    // visible.
    if (GameCardPane* catalogue = context().panes.gameCard) {
        catalogue->setVisible(n == 6);
        if (n == 6) {
            catalogue->raise();
        }
    }
    // The catalogue covers the page area; the page under it stays as it was.
    if (n <= PageCount) {
        pages_->setCurrentIndex(n - 1);
    }
}

void RechargePane::FillOrder(PendingOrder& order) const {
    EnsureBuilt();
    const QString& kind = order.kind;
    RechargePage* source = nullptr;
    // An order of any other kind is left untouched.
    if (kind == OrderKind::Phone) {
        source = phone_;
    } else if (kind == OrderKind::Data) {
        source = data_;
    } else if (kind == OrderKind::Tencent) {
        source = tencent_;
    } else if (kind == OrderKind::Fuel) {
        source = fuel_;
    } else if (kind == OrderKind::FixedLine) {
        source = fixedLine_;
    }
    if (source != nullptr) {
        source->FillOrder(order);
    }
}

PaymentClient::PaymentRequest RechargePane::PaymentRequestFor(
    const PendingOrder& order, const QString& paymentPassword) const {
    const AccountState& account = context().account;
    // The request carries the login name and password from the account with the payment password
    // the dialog asked for.
    return {QStringLiteral("chongzhijiekou.php"),
            RechargeOrderFields(order, account.UserName, account.LoginPassword, paymentPassword)};
}

PaymentClient::PaymentEnd RechargePane::PaymentAnswered(const PendingOrder& order,
                                                        const ServerResponse& answer,
                                                        const QDateTime& sentAt) {
    ClientContext& context = this->context();
    const RechargeVerdict verdict = ReadRechargeAnswer(order.kind, answer);
    switch (verdict.outcome) {
        case RechargeVerdict::Outcome::Submitted:
            // The placed order is followed before the prompt, and the credit fields are
            // overwritten only where the answer carried a value; ApplyAccountState then shows the
            // new balances.
            FollowPlacedOrder(context, order, sentAt);
            context.prompter.SkinMessage(verdict.message, MessageButtons::Ok,
                                         QStringLiteral("成功"), MessageIcon::Information);
            if (verdict.availableCredit) {
                context.account.AvailableCredit = *verdict.availableCredit;
            }
            if (verdict.frozenCredit) {
                context.account.FrozenCredit = *verdict.frozenCredit;
            }
            velmora::ApplyAccountState(context);
            return PaymentEnd::Paid;
        case RechargeVerdict::Outcome::WrongPassword:
            // No prompt here: the payment end alone reports the wrong password.
            return PaymentEnd::WrongPassword;
        case RechargeVerdict::Outcome::Refused:
        case RechargeVerdict::Outcome::Other:
            break;
    }
    // A refusal or an unreadable answer is shown, and the order stays open for another try.
    context.prompter.SkinMessage(verdict.message, MessageButtons::Ok, {}, MessageIcon::Warning);
    return PaymentEnd::Stays;
}

PaymentClient::PaymentEnd RechargePane::PaymentLost(const PendingOrder& order,
                                                    const QDateTime& sentAt, bool neverSent) {
    // Only a lost order found to be NotPlaced leaves the payment open; any other settlement counts
    // as paid, so it is not sent again.
    return SettleLostOrder(context(), order, sentAt, neverSent) == LostOrderEnd::NotPlaced
               ? PaymentEnd::Stays
               : PaymentEnd::Paid;
}

bool RechargePane::RepeatOrder(const PendingOrder& order) {
    // Index n-1 is the kind of page n; this must follow the stack order.
    const QString kinds[PageCount] = {OrderKind::Phone, OrderKind::Data, OrderKind::Tencent,
                                      OrderKind::Fuel, OrderKind::FixedLine};
    for (int n = 1; n <= PageCount; ++n) {
        if (kinds[n - 1] == order.kind) {
            // The navigation switches to this pane first, then the page is selected, and only then
            // is it filled, so its price query runs on the visible page.
            SelectNavigation(context(), NavPane::Recharge);
            SelectRechargePage(n);
            page(n)->PrepareRepeat(order);
            return true;
        }
    }
    return false;
}

void RechargePane::WriteSessionState(bool loggedOut) {
    for (int n = 1; n <= PageCount; ++n) {
        page(n)->SetSessionState(loggedOut);
    }
}

bool RechargePane::eventFilter(QObject* watched, QEvent* event) {
    // Only the pages are filtered, so watched is one of them; the event is still passed on, and
    // focusing the holder only moves the caret.
    if (event->type() == QEvent::MouseButtonRelease && watched->parent() == pages_) {
        focusHolder_->setFocus(Qt::OtherFocusReason);
    }
    return Pane::eventFilter(watched, event);
}

}  // namespace velmora
