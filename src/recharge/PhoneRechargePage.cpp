#include "recharge/PhoneRechargePage.h"

#include "protocol/Gbk.h"
#include "recharge/FaceValueTile.h"
#include "recharge/MobileNumberLookup.h"
#include "shell/AccountState.h"
#include "shell/ClientContext.h"
#include "ui/HintEdit.h"
#include "ui/SkinComboBox.h"
#include "ui/SkinHost.h"
#include "ui/SkinLabel.h"
#include "ui/SkinPictureButton.h"

namespace velmora {
namespace {

struct Tile {
    QPoint place;
    const char* caption;
    const char* value;
};

const Tile kTiles[] = {
    {{135, 109}, "10元", "10"},   {{249, 109}, "20元", "20"},   {{363, 109}, "30元", "30"},
    {{479, 109}, "50元", "50"},   {{136, 167}, "100元", "100"}, {{250, 167}, "200元", "200"},
    {{364, 167}, "300元", "300"}, {{480, 167}, "500元", "500"},
};

const QStringList kSmallValues = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                  QStringLiteral("5")};

}  // namespace

PhoneRechargePage::PhoneRechargePage(ClientContext& context, QWidget* parent, QWidget* focusHolder)
    : RechargePage(context, parent, focusHolder) {
    AddCaption(QPoint(56, 30), QStringLiteral("手机号码："));
    number_ = AddNumberBox(QRect(144, 28, 410, 30), QStringLiteral("支持移动/联通/电信"));
    region_ = new SkinLabel(this, QRect(137, 64, 439, 32), QString(), QColor(255, 128, 0),
                            QStringLiteral("微软雅黑"), 14);
    AddCaption(QPoint(56, 108), QStringLiteral("充值面值："));
    tiles_ = new FaceValueTileGroup(this);
    for (const Tile& tile : kTiles) {
        tiles_->add(new FaceValueTile(this, tile.place, QString::fromUtf8(tile.caption)),
                    QString::fromUtf8(tile.value));
    }
    AddCaption(QPoint(136, 224), QStringLiteral("小额面值："));
    smallValues_ = new SkinComboBox(this, QRect(200, 227, 64, 20),
                                    {QStringLiteral("1元"), QStringLiteral("2元"),
                                     QStringLiteral("3元"), QStringLiteral("5元")});
    smallValues_->setCurrentIndex(-1);
    smallValues_->setAccessibleName(QStringLiteral("小额面值"));
    AddPriceRow(QStringLiteral("96.50-100.00元"));

    connect(number_, &QLineEdit::textChanged, this, [this] { OnNumberChanged(); });
    connect(tiles_, &FaceValueTileGroup::chosen, this,
            [this](const QString& value) { OnTileChosen(value); });
    connect(smallValues_, &SkinComboBox::chosen, this,
            [this](int index) { OnSmallValueChosen(index); });
    host()->onClick([this](SkinControl& control) {
        if (&control == payButton()) {
            Pay();
        }
    });
}

void PhoneRechargePage::OnNumberChanged() {
    const QString number = number_->value();
    if (GbkByteLength(number.toStdString()) != 11) {
        region_->setText(QString());
        numberChecked_ = false;
        ForgetPrice();
        return;
    }
    // A new number: whatever was known of the previous one no longer holds.
    numberChecked_ = false;
    SetPriceReady(false);
    const std::optional<MobileNumberInfo> info = MobileNumberLookup(context(), number);
    if (!info) {
        region_->setText(QStringLiteral("号码有误"));
        ForgetPrice();
        return;
    }
    region_->setText(info->region + QStringLiteral(" ") + info->carrier + QStringLiteral("运营商"));
    numberChecked_ = true;
    payButton()->setEnabled(true);
    PhonePriceQuery();
}

void PhoneRechargePage::OnTileChosen(const QString& value) {
    faceValue_ = value;
    SelectPhoneFaceValue(value);
}

void PhoneRechargePage::OnSmallValueChosen(int index) {
    if (!context().account.LoggedIn || index < 0 || index >= kSmallValues.size()) {
        return;
    }
    faceValue_ = kSmallValues.at(index);
    SelectPhoneFaceValue(faceValue_);
}

void PhoneRechargePage::SelectPhoneFaceValue(const QString& value) {
    if (!context().account.LoggedIn) {
        return;
    }
    if (kSmallValues.contains(value)) {
        tiles_->Mark(QString());
    } else {
        tiles_->Mark(value);
        smallValues_->setCurrentIndex(-1);
    }
    MoveFocusToHolder();
    PhonePriceQuery();
}

void PhoneRechargePage::PhonePriceQuery() {
    if (!numberChecked_) {
        number_->setFocus(Qt::OtherFocusReason);
        return;
    }
    RunPriceQuery(PriceQueryKind::Phone, {number_->value(), faceValue_});
}

void PhoneRechargePage::OnPriced() {
    numberChecked_ = true;
}

void PhoneRechargePage::Pay() {
    if (!context().account.LoggedIn || !numberChecked_ || !priceReady()) {
        return;
    }
    StartPaidOrder(context(), OrderKind::Phone, ShownPrice(), payButton());
}

void PhoneRechargePage::FillOrder(PendingOrder& order) const {
    RechargePage::FillOrder(order);
    order.target = number_->value();
    order.faceValue = faceValue_;
}

}  // namespace velmora
