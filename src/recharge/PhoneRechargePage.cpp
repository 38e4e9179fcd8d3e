/*
 * A phone-recharge page on top of MobileRechargePage, offering eight face-value tiles plus a combo
 * box of small values. A chosen value is marked in exactly one of the two controls. The focus then
 * moves away, and the price is asked for once the number has been checked. Checking the number
 * enables pay at once and also asks for the price of the current face value.
 */
#include "recharge/PhoneRechargePage.h"

#include "shell/AccountState.h"
#include "shell/ClientContext.h"
#include "ui/HintEdit.h"
#include "ui/SkinComboBox.h"
#include "ui/SkinPictureButton.h"

namespace velmora {
namespace {

const TilePlace kTiles[] = {
    {{135, 109}, "10元", "10"},   {{249, 109}, "20元", "20"},   {{363, 109}, "30元", "30"},
    {{479, 109}, "50元", "50"},   {{136, 167}, "100元", "100"}, {{250, 167}, "200元", "200"},
    {{364, 167}, "300元", "300"}, {{480, 167}, "500元", "500"},
};

// Kept in the same order as the combo box's items, so combo index i stands for kSmallValues[i].
const QStringList kSmallValues = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                  QStringLiteral("5")};

}  // namespace

PhoneRechargePage::PhoneRechargePage(ClientContext& context, QWidget* parent, QWidget* focusHolder)
    : MobileRechargePage(context, parent, focusHolder,
                         {OrderKind::Phone, QStringLiteral("支持移动/联通/电信"),
                          QStringLiteral("96.50-100.00元"), kTiles}) {
    AddCaption(QPoint(136, 224), QStringLiteral("小额面值："));
    smallValues_ = new SkinComboBox(this, QRect(200, 227, 64, 20),
                                    {QStringLiteral("1元"), QStringLiteral("2元"),
                                     QStringLiteral("3元"), QStringLiteral("5元")});
    // Index -1 leaves no small value chosen until the user picks one.
    smallValues_->setCurrentIndex(-1);
    smallValues_->setAccessibleName(QStringLiteral("小额面值"));
    connect(smallValues_, &SkinComboBox::chosen, this,
            [this](int index) { OnSmallValueChosen(index); });
}

void PhoneRechargePage::OnNumberChecked(const MobileNumberInfo&) {
    // The pay button is available before the price is known; paying waits for the price.
    payButton()->setEnabled(true);
    PhonePriceQuery();
}

void PhoneRechargePage::OnTileChosen(const QString& value) {
    SelectPhoneFaceValue(value);
}

void PhoneRechargePage::OnSmallValueChosen(int index) {
    // The range check also catches index -1, which the combo box holds while nothing is chosen.
    if (!context().account.LoggedIn || index < 0 || index >= kSmallValues.size()) {
        return;
    }
    SetFaceValue(kSmallValues.at(index));
    SelectPhoneFaceValue(faceValue());
}

void PhoneRechargePage::MarkFaceValue(const QString& value) {
    // For "2", small is 1: no tile is marked and the combo box shows "2元". For "50", small is -1:
    // tile "50" is marked and the combo box is cleared.
    const auto small = kSmallValues.indexOf(value);
    tiles()->Mark(small >= 0 ? QString() : value);
    smallValues_->setCurrentIndex(static_cast<int>(small));
}

void PhoneRechargePage::SelectPhoneFaceValue(const QString& value) {
    if (!context().account.LoggedIn) {
        return;
    }
    MarkFaceValue(value);
    MoveFocusToHolder();
    PhonePriceQuery();
}

void PhoneRechargePage::PhonePriceQuery() {
    // Without a checked number no price is asked for, and the number box gets the focus instead.
    if (!numberChecked()) {
        numberBox()->setFocus(Qt::OtherFocusReason);
        return;
    }
    RunPriceQuery(PriceQueryKind::Phone, {numberBox()->value(), faceValue()});
}

}  // namespace velmora
