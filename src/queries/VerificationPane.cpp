/*
 * Hosts the four verification pages behind a side band of four buttons, and answers the payment
 * dialog on their behalf. Button n and page n share index n-1: kSideEntries, sideButtons_ and the
 * stack are filled in the same order, and SelectQueryPage keeps the chosen button, the shown page
 * and the keyboard focus together. For a paid check the dialog calls FillOrder (which finds the
 * page by kind), then PaymentRequestFor, then PaymentAnswered or PaymentLost; the PaymentEnd
 * returned tells the dialog how the payment ended. Accessors call EnsureBuilt before touching
 * controls.
 */
#include "queries/VerificationPane.h"

#include <QStackedWidget>

#include "payment/PaidOrder.h"
#include "protocol/Response.h"
#include "queries/EnterpriseQueryPage.h"
#include "queries/IdCardQueryPage.h"
#include "queries/ThreeElementQueryPage.h"
#include "queries/VerificationResults.h"
#include "shell/AccountState.h"
#include "shell/ClientContext.h"
#include "shell/Prompter.h"
#include "shell/Session.h"
#include "shell/TextFields.h"
#include "ui/Artwork.h"
#include "ui/KeyboardFocus.h"
#include "ui/Palette.h"
#include "ui/SkinHost.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinNavButton.h"
#include "ui/SkinPanel.h"

namespace velmora {
namespace {

struct SideEntry {
    const char* caption;
    const char* icon;
};

// Ordered as the pages are added to the stack below: ID card, bank card, mobile, enterprise.
const SideEntry kSideEntries[VerificationPane::PageCount] = {
    {"身份证效验", ":/client/queries/side_id_card.svg"},
    {"银行卡匹配", ":/client/queries/side_bank_card.svg"},
    {"手机号实名", ":/client/queries/side_mobile.svg"},
    {"企业工商信息", ":/client/queries/side_enterprise.svg"},
};

}  // namespace

VerificationPane::VerificationPane(ClientContext& context, QWidget* parent, const QRect& geometry)
    : Pane(context, parent, geometry) {}

void VerificationPane::BuildControls() {
    ClientContext& context = this->context();
    host_ = new SkinHost(this, QStringLiteral(":/client/queries/background.svg"), QSize(902, 502));
    auto* side =
        new SkinPanel(this, QRect(1, 1, 156, 477), Palette::SideBand, Palette::SideBand, 100);
    // Pages are numbered from 1. Button n sits at y = 50 × (n − 1), so the fourth starts at 150
    // within the side band.
    for (int n = 1; n <= PageCount; ++n) {
        // The first button's caption is a size larger than the others', whichever is chosen.
        NavButtonStyle style = NavButtonStyle::SideBar();
        style.pixelSize = n == 1 ? 16 : 15;
        style.selectedPixelSize = style.pixelSize;
        style.iconLayout = IconLayout::LeftEdge;
        const SideEntry& entry = kSideEntries[n - 1];
        auto* button = new SkinNavButton(side, QRect(0, 50 * (n - 1), 154, 50),
                                         QString::fromUtf8(entry.caption), style);
        button->setIcon(RenderArtwork(QString::fromUtf8(entry.icon), QSize(40, 40)));
        sideButtons_[static_cast<std::size_t>(n - 1)] = button;
    }

    pages_ = new QStackedWidget(this);
    pages_->setGeometry(163, 8, 720, 464);
    idCard_ = new IdCardQueryPage(context, pages_);
    bankCard_ =
        new ThreeElementQueryPage(context, pages_, ThreeElementQueryPage::Element::BankCard);
    mobile_ = new ThreeElementQueryPage(context, pages_, ThreeElementQueryPage::Element::Mobile);
    enterprise_ = new EnterpriseQueryPage(context, pages_);
    // The insertion order fixes the stack index: page n is widget n − 1.
    for (VerificationPage* page :
         {static_cast<VerificationPage*>(idCard_), static_cast<VerificationPage*>(bankCard_),
          static_cast<VerificationPage*>(mobile_), static_cast<VerificationPage*>(enterprise_)}) {
        pages_->addWidget(page);
    }

    host_->onClick([this](SkinControl& control) { OnClick(control); });
    InstallSideTabKeys(
        this, PageCount, [this] { return selected_; }, [this](int n) { SelectQueryPage(n); });
    // The pane starts on the ID-card page with the logged-out look, so every page's buttons are
    // disabled.
    SelectQueryPage(1);
    WriteSessionState(true);
}

SkinNavButton* VerificationPane::sideButton(int n) const {
    EnsureBuilt();
    // Outside 1 to PageCount the result is null instead of an out-of-range index.
    return n >= 1 && n <= PageCount ? sideButtons_[static_cast<std::size_t>(n - 1)] : nullptr;
}

VerificationPage* VerificationPane::page(int n) const {
    EnsureBuilt();
    return n >= 1 && n <= PageCount ? static_cast<VerificationPage*>(pages_->widget(n - 1))
                                    : nullptr;
}

// Only side buttons are handled here; any other click on the pane's host is ignored.
void VerificationPane::OnClick(const SkinControl& control) {
    for (int n = 1; n <= PageCount; ++n) {
        if (&control == sideButton(n)) {
            SelectQueryPage(n);
            return;
        }
    }
}

void VerificationPane::SelectQueryPage(int n) {
    EnsureBuilt();
    if (n < 1 || n > PageCount) {
        return;
    }
    // Remembered so that showEvent and the side-tab keys know which page is current.
    selected_ = n;
    for (int i = 1; i <= PageCount; ++i) {
        sideButton(i)->setSelected(i == n);
    }
    pages_->setCurrentIndex(n - 1);
    page(n)->restingFocus()->setFocus(Qt::OtherFocusReason);
}

void VerificationPane::showEvent(QShowEvent* event) {
    Pane::showEvent(event);
    // Each time the pane is shown, the focus goes back to the chosen page's resting control.
    page(selected_)->restingFocus()->setFocus(Qt::OtherFocusReason);
}

void VerificationPane::FillOrder(PendingOrder& order) const {
    EnsureBuilt();
    for (int n = 1; n <= PageCount; ++n) {
        // The first page whose kind equals the order's kind fills it; an order of no page's kind
        // is left as it is.
        if (page(n)->kind() == order.kind) {
            page(n)->FillOrder(order);
            return;
        }
    }
}

PaymentClient::PaymentRequest VerificationPane::PaymentRequestFor(
    const PendingOrder& order, const QString& paymentPassword) const {
    const AccountState& account = context().account;
    return {QStringLiteral("bianminchaxun.php"),
            VerificationFields(order, account.UserName, account.LoginPassword, paymentPassword)};
}

PaymentClient::PaymentEnd VerificationPane::PaymentAnswered(const PendingOrder& order,
                                                            const ServerResponse& answer,
                                                            const QDateTime&) {
    EnsureBuilt();
    ClientContext& context = this->context();
    AccountState& account = context.account;
    const auto warn = [&context](const QString& text) {
        context.prompter.SkinMessage(text, MessageButtons::Ok, {}, MessageIcon::Warning);
    };
    // A plain "失败" answer means the payment password was refused.
    if (answer.is("失败")) {
        return PaymentEnd::WrongPassword;
    }
    const QString first = QString::fromStdString(answer.field(1));
    // A failed query is reported with the service's reason from field 2, plus the note that
    // nothing was charged; the dialog stays open.
    if (first == QStringLiteral("查询失败")) {
        context.prompter.SkinMessage(
            VerificationFailureText(order.kind) + QString::fromStdString(answer.field(2)),
            MessageButtons::Ok, QStringLiteral("本次查询不扣费"), MessageIcon::Warning);
        return PaymentEnd::Stays;
    }
    if (order.kind == OrderKind::IdCard) {
        // Only "一致" carries a photo (field 2) and the credit left (field 3). The credit is
        // replaced only when field 3 reads as an amount, but the account look is refreshed either
        // way.
        if (first == QStringLiteral("一致")) {
            idCard_->ShowCheckResult(order, first,
                                     DecodeIdPhoto(QString::fromStdString(answer.field(2))));
            if (const std::optional<Money> credit = AmountField(answer, 3)) {
                account.AvailableCredit = *credit;
            }
            velmora::ApplyAccountState(context);
        } else if (first == QStringLiteral("不一致") || first == QStringLiteral("无此身份证号码")) {
            idCard_->ShowCheckResult(order, first, {});
        } else {
            // Not an answer of this check: said as it came, and the dialog stays.
            warn(QString::fromStdString(answer.text()));
            return PaymentEnd::Stays;
        }
        return PaymentEnd::Paid;
    }
    // A result comes with the credit left after its charge; an answer without one is a refusal
    // of the service's own ("登录失败" …), said as it came, never shown as a result.
    const std::optional<Money> credit = AmountField(answer, 2);
    if (!credit) {
        warn(QString::fromStdString(answer.text()));
        return PaymentEnd::Stays;
    }
    // Enterprise gets only the verdict; the other kinds also get the order, so their result shows
    // the inputs that were sent. An unmatched kind shows nothing but still updates the credit.
    if (order.kind == OrderKind::Mobile) {
        mobile_->ShowResult(order, first);
    } else if (order.kind == OrderKind::BankCard) {
        bankCard_->ShowResult(order, first);
    } else if (order.kind == OrderKind::Enterprise) {
        enterprise_->ShowResult(first);
    }
    account.AvailableCredit = *credit;
    context.prompter.SystemMessage(QStringLiteral("信息查询成功"), QStringLiteral("成功"),
                                   SystemIcon::Information);
    velmora::ApplyAccountState(context);
    return PaymentEnd::Paid;
}

PaymentClient::PaymentEnd VerificationPane::PaymentLost(const PendingOrder&, const QDateTime&,
                                                        bool) {
    // Whatever was lost, the user sees the network message and the result is Stays; the order,
    // time and flag are not used.
    context().prompter.SkinMessage(NetworkFailureMessage, MessageButtons::Ok, {},
                                   MessageIcon::Warning);
    return PaymentEnd::Stays;
}

void VerificationPane::WriteSessionState(bool loggedOut) {
    // Every page gets the same state, and each page decides which of its buttons that enables.
    for (int n = 1; n <= PageCount; ++n) {
        page(n)->SetSessionState(loggedOut);
    }
}

}  // namespace velmora
