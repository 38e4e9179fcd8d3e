#include "recharge/FixedLinePage.h"
#include "recharge/OrderFollowUp.h"

#include "recharge/FaceValueTile.h"
#include "shell/AccountState.h"
#include "shell/ClientContext.h"
#include "ui/HintEdit.h"
#include "ui/Palette.h"
#include "ui/SkinHost.h"
#include "ui/SkinLabel.h"
#include "ui/SkinPanel.h"
#include "ui/SkinPictureButton.h"
#include "ui/SkinRadioButton.h"

namespace velmora {
namespace {

const TilePlace kTiles[] = {
    {{135, 145}, "10元", "10"}, {{249, 145}, "20元", "20"},   {{363, 145}, "30元", "30"},
    {{479, 145}, "50元", "50"}, {{136, 203}, "100元", "100"}, {{249, 203}, "300元", "300"},
};

}  // namespace

FixedLinePage::FixedLinePage(ClientContext& context, QWidget* parent, QWidget* focusHolder)
    : RechargePage(context, parent, focusHolder) {
    AddCaption(QPoint(56, 30), QStringLiteral("充值号码："));
    EditStyle style;
    style.typingColour = Palette::Caption;
    style.fontFamily = Palette::Face();
    style.pixelSize = 15;
    box_ = new HintEdit(this, QRect(144, 28, 410, 30), QStringLiteral("格式：021-88888888"), false,
                        style);
    box_->setAccessibleName(QStringLiteral("充值号码"));
    box_->setMaxLength(20);
    telecom_ = new SkinRadioButton(this, QRect(136, 74, 80, 16), QStringLiteral("中国电信"),
                                   Palette::Caption, Palette::Face(), 13);
    unicom_ = new SkinRadioButton(this, QRect(243, 74, 77, 16), QStringLiteral("中国联通"),
                                  Palette::Caption, Palette::Face(), 13);
    telecom_->setChecked(true);
    // The line kinds are a group of their own inside their frame.
    kindFrame_ =
        new SkinPanel(this, QRect(134, 100, 192, 24), Palette::Surface, Palette::KindFrame, 0);
    landline_ = new SkinRadioButton(kindFrame_, QRect(2, 5, 80, 16), QStringLiteral("固话充值"),
                                    Palette::Caption, Palette::Face(), 13);
    broadband_ = new SkinRadioButton(kindFrame_, QRect(109, 5, 80, 16), QStringLiteral("宽带充值"),
                                     Palette::Caption, Palette::Face(), 13);
    landline_->setChecked(true);

    AddCaption(QPoint(56, 144), QStringLiteral("充值金额："));
    tiles_ = new FaceValueTileGroup(this, kTiles);
    AddPriceRow(QStringLiteral("98.50-100.00元"), QPoint(56, 267), QRect(135, 263, 208, 32),
                QPoint(133, 312));

    // Any typing forgets the price; the next choice asks again. Only the user's own edits: the
    // hint coming and going as the focus passes is no new number.
    connect(box_, &QLineEdit::textEdited, this, [this] { ResetPrice(); });
    // Typing forgets the price, so Enter pays only for a number priced since its last edit.
    PayOnEnter(box_);
    connect(tiles_, &FaceValueTileGroup::chosen, this, [this](const QString& value) {
        faceValue_ = value;
        SelectFixedLineFaceValue(value);
    });
    host()->onClick([this](SkinControl& control) { OnClick(control); });
    // The line-kind frame has clicks of its own.
    (new SkinHost(kindFrame_))->onClick([this](SkinControl& control) { OnClick(control); });
}

void FixedLinePage::OnClick(SkinControl& control) {
    if (&control == telecom_) {
        ChooseCarrier(QStringLiteral("电信"));
    } else if (&control == unicom_) {
        ChooseCarrier(QStringLiteral("联通"));
    } else if (&control == landline_) {
        ChooseLineKind(QStringLiteral("固话"));
    } else if (&control == broadband_) {
        ChooseLineKind(QStringLiteral("宽带"));
    } else if (&control == payButton()) {
        Pay();
    }
}

void FixedLinePage::SelectFixedLineFaceValue(const QString& value) {
    if (!context().account.LoggedIn) {
        return;
    }
    tiles_->Mark(value);
    if (box_->isEmptyOrHint()) {
        box_->setFocus(Qt::OtherFocusReason);
        return;
    }
    MoveFocusToHolder();
    // A network failure leaves this page's pay button as it is; the flag still blocks paying.
    RunPriceQuery(PriceQueryKind::FixedLine, {carrier_, faceValue_, box_->value()}, false);
}

void FixedLinePage::ChooseCarrier(const QString& carrier) {
    telecom_->setChecked(carrier == QStringLiteral("电信"));
    unicom_->setChecked(carrier == QStringLiteral("联通"));
    carrier_ = carrier;
    SelectFixedLineFaceValue(QString::number(faceValue_.toInt()));
}

void FixedLinePage::ChooseLineKind(const QString& kind) {
    landline_->setChecked(kind == QStringLiteral("固话"));
    broadband_->setChecked(kind == QStringLiteral("宽带"));
    kind_ = kind;
    SelectFixedLineFaceValue(QString::number(faceValue_.toInt()));
}

void FixedLinePage::OnPriced() {
    tiles_->Mark(faceValue_);
}

void FixedLinePage::Pay() {
    if (!context().account.LoggedIn || !priceReady()) {
        return;
    }
    number_ = box_->value();
    StartPaidOrder(context(), OrderKind::FixedLine, ShownPrice(), payButton());
}

void FixedLinePage::FillOrder(PendingOrder& order) const {
    RechargePage::FillOrder(order);
    order.target = number_;
    order.faceValue = faceValue_;
    order.option = carrier_;
    order.extra = kind_;
}

void FixedLinePage::PrepareRepeat(const PendingOrder& order) {
    if (!context().account.LoggedIn) {
        return;
    }
    // The carrier and the line kind when the order names them (a records row names only a
    // broadband line); the face value's price is then asked once.
    if (order.option == QStringLiteral("电信") || order.option == QStringLiteral("联通")) {
        telecom_->setChecked(order.option == QStringLiteral("电信"));
        unicom_->setChecked(order.option == QStringLiteral("联通"));
        carrier_ = order.option;
    }
    if (order.extra == QStringLiteral("固话") || order.extra == QStringLiteral("宽带")) {
        landline_->setChecked(order.extra == QStringLiteral("固话"));
        broadband_->setChecked(order.extra == QStringLiteral("宽带"));
        kind_ = order.extra;
    }
    box_->setValue(order.target);
    faceValue_ = order.faceValue;
    SelectFixedLineFaceValue(faceValue_);
}

}  // namespace velmora
