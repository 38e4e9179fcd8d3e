#include "queries/VerificationPane.h"

#include <QStackedWidget>

#include "queries/EnterpriseQueryPage.h"
#include "queries/IdCardQueryPage.h"
#include "queries/ThreeElementQueryPage.h"
#include "recharge/PaidOrder.h"
#include "ui/Artwork.h"
#include "ui/KeyboardFocus.h"
#include "ui/SkinHost.h"
#include "ui/SkinNavButton.h"
#include "ui/SkinPanel.h"

namespace velmora {
namespace {

struct SideEntry {
    const char* caption;
    const char* icon;
};

const SideEntry kSideEntries[VerificationPane::PageCount] = {
    {"身份证效验", ":/client/queries/side_id_card.svg"},
    {"银行卡匹配", ":/client/queries/side_bank_card.svg"},
    {"手机号实名", ":/client/queries/side_mobile.svg"},
    {"企业工商信息", ":/client/queries/side_enterprise.svg"},
};

}  // namespace

VerificationPane::VerificationPane(ClientContext& context, QWidget* parent, const QRect& geometry)
    : Pane(context, parent, geometry) {
    host_ = new SkinHost(this, QStringLiteral(":/client/queries/background.svg"), QSize(902, 502));
    auto* side = new SkinPanel(this, QRect(1, 1, 156, 477), QColor(236, 236, 236),
                               QColor(236, 236, 236), 100);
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
    for (VerificationPage* page :
         {static_cast<VerificationPage*>(idCard_), static_cast<VerificationPage*>(bankCard_),
          static_cast<VerificationPage*>(mobile_), static_cast<VerificationPage*>(enterprise_)}) {
        pages_->addWidget(page);
    }

    host_->onClick([this](SkinControl& control) { OnClick(control); });
    InstallSideTabKeys(
        this, PageCount, [this] { return selected_; }, [this](int n) { SelectQueryPage(n); });
    SelectQueryPage(1);
    SetSessionState(true);
}

SkinNavButton* VerificationPane::sideButton(int n) const {
    return n >= 1 && n <= PageCount ? sideButtons_[static_cast<std::size_t>(n - 1)] : nullptr;
}

VerificationPage* VerificationPane::page(int n) const {
    return n >= 1 && n <= PageCount ? static_cast<VerificationPage*>(pages_->widget(n - 1))
                                    : nullptr;
}

void VerificationPane::OnClick(const SkinControl& control) {
    for (int n = 1; n <= PageCount; ++n) {
        if (&control == sideButton(n)) {
            SelectQueryPage(n);
            return;
        }
    }
}

void VerificationPane::SelectQueryPage(int n) {
    if (n < 1 || n > PageCount) {
        return;
    }
    selected_ = n;
    for (int i = 1; i <= PageCount; ++i) {
        sideButton(i)->setSelected(i == n);
    }
    pages_->setCurrentIndex(n - 1);
    page(n)->restingFocus()->setFocus(Qt::OtherFocusReason);
}

void VerificationPane::showEvent(QShowEvent* event) {
    Pane::showEvent(event);
    page(selected_)->restingFocus()->setFocus(Qt::OtherFocusReason);
}

void VerificationPane::FillOrder(PendingOrder& order) const {
    for (int n = 1; n <= PageCount; ++n) {
        if (page(n)->kind() == order.kind) {
            page(n)->FillOrder(order);
            return;
        }
    }
}

void VerificationPane::SetSessionState(bool loggedOut) {
    for (int n = 1; n <= PageCount; ++n) {
        page(n)->SetSessionState(loggedOut);
    }
}

}  // namespace velmora
