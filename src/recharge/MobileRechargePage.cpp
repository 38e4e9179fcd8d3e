#include "recharge/MobileRechargePage.h"
#include "recharge/OrderFollowUp.h"

#include "protocol/Gbk.h"
#include "shell/AccountState.h"
#include "shell/ClientContext.h"
#include "ui/HintEdit.h"
#include "ui/Palette.h"
#include "ui/SkinHost.h"
#include "ui/SkinLabel.h"
#include "ui/SkinPictureButton.h"

namespace velmora {

MobileRechargePage::MobileRechargePage(ClientContext& context, QWidget* parent,
                                       QWidget* focusHolder, const Look& look)
    : RechargePage(context, parent, focusHolder), kind_(look.kind) {
    AddCaption(QPoint(56, 30), QStringLiteral("手机号码："));
    number_ = AddNumberBox(QRect(144, 28, 410, 30), look.hint);
    region_ = new SkinLabel(this, QRect(137, 64, 439, 32), QString(), Palette::Price,
                            Palette::Face(), 14);
    AddCaption(QPoint(56, 108), QStringLiteral("充值面值："));
    tiles_ = new FaceValueTileGroup(this, look.tiles);
    AddPriceRow(look.samplePrice);

    connect(number_, &QLineEdit::textChanged, this, [this] { OnNumberChanged(); });
    PayOnEnter(number_);
    connect(tiles_, &FaceValueTileGroup::chosen, this, [this](const QString& value) {
        faceValue_ = value;
        OnTileChosen(value);
    });
    host()->onClick([this](SkinControl& control) {
        if (&control == payButton()) {
            Pay();
        }
    });
}

void MobileRechargePage::OnNumberChanged() {
    // A new number: whatever was known of the previous one no longer holds.
    numberChecked_ = false;
    OnNumberForgotten();
    const QString number = number_->value();
    if (GbkByteLength(number.toStdString()) != 11) {
        region_->setText(QString());
        ForgetPrice();
        return;
    }
    SetPriceReady(false);
    const std::optional<MobileNumberInfo> info = MobileNumberLookup(context(), number);
    if (!info) {
        region_->setText(QStringLiteral("号码有误"));
        ForgetPrice();
        return;
    }
    region_->setText(info->region + QStringLiteral(" ") + info->carrier + QStringLiteral("运营商"));
    numberChecked_ = true;
    OnNumberChecked(*info);
}

void MobileRechargePage::MarkFaceValue(const QString& value) {
    tiles_->Mark(value);
}

void MobileRechargePage::OnPriced() {
    numberChecked_ = true;
    // The price is that of the stored face value, which is what the pay button orders: the
    // page shows it as chosen, also when no tile was clicked (the value the page starts with).
    MarkFaceValue(faceValue_);
}

void MobileRechargePage::Pay() {
    if (!context().account.LoggedIn || !numberChecked_ || !priceReady()) {
        return;
    }
    StartPaidOrder(context(), kind_, ShownPrice(), payButton());
}

void MobileRechargePage::PrepareRepeat(const PendingOrder& order) {
    if (!context().account.LoggedIn) {
        return;
    }
    faceValue_ = order.faceValue;
    MarkFaceValue(order.faceValue);
    if (number_->value() != order.target) {
        number_->setValue(order.target);  // checked and priced as typed, with this face value
    } else if (numberChecked_) {
        OnTileChosen(order.faceValue);
    } else {
        OnNumberChanged();  // the same number, not (or no longer) checked: checked again
    }
}

void MobileRechargePage::FillOrder(PendingOrder& order) const {
    RechargePage::FillOrder(order);
    order.target = number_->value();
    order.faceValue = faceValue_;
}

}  // namespace velmora
