/*
 * Fuel-card recharge page. The user picks PetroChina or Sinopec, picks a face value tile, types
 * the card and the holder's mobile number, and pays once a price is shown. The company and the
 * face value live in fields. Each change of them asks the price through RechargePage, and OnPriced
 * marks the stored face value's tile again. Pay checks the login, the price, both boxes and both
 * number formats in turn before starting a paid order. PrepareRepeat refills the page from an
 * earlier order and asks its price.
 */
#include "recharge/FuelCardPage.h"
#include "recharge/OrderFollowUp.h"

#include "recharge/FaceValueTile.h"
#include "shell/AccountState.h"
#include "shell/ClientContext.h"
#include "shell/Prompter.h"
#include "ui/HintEdit.h"
#include "ui/Palette.h"
#include "ui/SkinHost.h"
#include "ui/SkinLabel.h"
#include "ui/SkinPictureButton.h"
#include "ui/SkinRadioButton.h"

namespace velmora {
namespace {

const QString kPetroChina = QStringLiteral("中国石油");
const QString kSinopec = QStringLiteral("中国石化");

const TilePlace kTiles[] = {
    {{135, 109}, "50元", "50"},   {{250, 109}, "100元", "100"},   {{365, 109}, "200元", "200"},
    {{480, 109}, "500元", "500"}, {{480, 170}, "1000元", "1000"},
};

// Every refusal uses the same caption and the error icon.
void Refuse(Prompter& prompter, const QString& text) {
    prompter.SystemMessage(text, QStringLiteral("信息："), SystemIcon::Error);
}

}  // namespace

// Only length and prefix are compared: "9" followed by 15 more characters passes for PetroChina,
// and "100011" followed by 13 more passes for Sinopec. An unknown company always gives false.
bool IsFuelCardNumber(const QString& company, const QString& number) {
    if (company == kPetroChina) {
        return number.size() == 16 && number.startsWith(QLatin1Char('9'));
    }
    if (company == kSinopec) {
        return number.size() == 19 && number.startsWith(QStringLiteral("100011"));
    }
    return false;
}

FuelCardPage::FuelCardPage(ClientContext& context, QWidget* parent, QWidget* focusHolder)
    : RechargePage(context, parent, focusHolder) {
    AddCaption(QPoint(56, 30), QStringLiteral("加油卡号："));
    card_ = AddNumberBox(QRect(144, 28, 410, 30), QStringLiteral("支持中国石化/中国石油"));
    card_->setMaxLength(32);
    petroChina_ = new SkinRadioButton(this, QRect(136, 74, 80, 16), kPetroChina, Palette::Caption,
                                      Palette::Face(), 13);
    new SkinLabel(this, QRect(211, 70, 110, 24), QStringLiteral("以9开头的卡号"), Palette::Remark,
                  Palette::Face(), 12);
    sinopec_ = new SkinRadioButton(this, QRect(323, 74, 77, 16), kSinopec, Palette::Caption,
                                   Palette::Face(), 13);
    new SkinLabel(this, QRect(395, 70, 150, 24), QStringLiteral("以100011开头的卡号"),
                  Palette::Remark, Palette::Face(), 12);
    petroChina_->setChecked(true);

    AddCaption(QPoint(56, 108), QStringLiteral("充值金额："));
    tiles_ = new FaceValueTileGroup(this, kTiles);
    // tile() returns null for a value that is not in kTiles, so the "1000" entry has to stay in
    // the table. The tile starts hidden because PetroChina starts checked.
    tiles_->tile(QStringLiteral("1000"))->hide();

    AddCaption(QPoint(56, 174), QStringLiteral("手机号码："));
    mobile_ = AddNumberBox(QRect(144, 172, 240, 30), QStringLiteral("输入持卡人手机号"));
    AddPriceRow(QStringLiteral("496.5-500元"), QPoint(56, 231), QRect(135, 227, 208, 32),
                QPoint(133, 280));

    LabelStyle notice;
    notice.colour = Palette::Note;
    notice.fontFamily = Palette::Face();
    notice.pixelSize = 12;
    notice.wordWrap = true;
    notice.alignment = Qt::AlignLeft | Qt::AlignTop;
    notice_ = new SkinLabel(
        this, QRect(56, 340, 528, 56),
        QStringLiteral(
            "注意事项：\r\n\r\n加油卡完成网上充值后，需到所属充值油卡当地加油站请工作人员"
            "进行激活（圈存）操作，否则充值金额将无法生效。发票等相关问题请联系客服。"),
        notice);

    connect(tiles_, &FaceValueTileGroup::chosen, this, [this](const QString& value) {
        // The value is stored first, because SelectFuelFaceValue asks the price with faceValue_
        // and not with its argument.
        faceValue_ = value;
        SelectFuelFaceValue(value);
    });
    // Enter in the mobile box pays; it is the last box of the form.
    PayOnEnter(mobile_);
    host()->onClick([this](SkinControl& control) { OnClick(control); });
}

void FuelCardPage::OnClick(SkinControl& control) {
    if (&control == petroChina_) {
        ChooseCompany(kPetroChina);
    } else if (&control == sinopec_) {
        ChooseCompany(kSinopec);
    } else if (&control == payButton()) {
        Pay();
    }
}

void FuelCardPage::SelectFuelFaceValue(const QString& value) {
    if (!context().account.LoggedIn) {
        return;
    }
    tiles_->Mark(value);
    MoveFocusToHolder();
    // The price depends only on the company and the face value, so no card is needed to ask for
    // it.
    RunPriceQuery(PriceQueryKind::Fuel, {company_, faceValue_});
}

void FuelCardPage::ChooseCompany(const QString& company) {
    // The buttons are set even when the company is unchanged, so clicking the checked one leaves
    // it checked.
    petroChina_->setChecked(company == kPetroChina);
    sinopec_->setChecked(company == kSinopec);
    // The same company keeps the price it already has.
    if (company == company_) {
        return;
    }
    company_ = company;
    // The price shown was the other company's: it must not be charged for this one.
    ResetPrice();
    // Only Sinopec sells 1000元 cards: PetroChina falls back to 500元 and asks its price.
    tiles_->tile(QStringLiteral("1000"))->setVisible(company == kSinopec);
    // With Sinopec and 1000元 chosen, switching to PetroChina marks 500元 and asks its price.
    if (company == kPetroChina && faceValue_ == QStringLiteral("1000")) {
        faceValue_ = QStringLiteral("500");
        SelectFuelFaceValue(faceValue_);
    } else if (context().account.LoggedIn && !card_->isEmptyOrHint() &&
               !tiles_->markedValue().isEmpty()) {
        // A card and a face value chosen: their price for the new company is asked at once.
        RunPriceQuery(PriceQueryKind::Fuel, {company_, faceValue_});
    }
}

void FuelCardPage::OnPriced() {
    tiles_->Mark(faceValue_);
}

void FuelCardPage::Pay() {
    // The checks run in order, and each failure puts the focus on the box that needs attention, so
    // the user is led to the first empty or wrong box.
    if (!context().account.LoggedIn || !priceReady()) {
        return;
    }
    if (card_->isEmptyOrHint()) {
        card_->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (mobile_->isEmptyOrHint()) {
        mobile_->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!IsFuelCardNumber(company_, card_->value())) {
        Refuse(context().prompter, QStringLiteral("加油卡卡号有误"));
        card_->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Only the length of the mobile number is checked: exactly 11 characters.
    if (mobile_->value().size() != 11) {
        Refuse(context().prompter, QStringLiteral("手机号有误"));
        mobile_->setFocus(Qt::OtherFocusReason);
        return;
    }
    StartPaidOrder(context(), OrderKind::Fuel, ShownPrice(), payButton());
}

void FuelCardPage::FillOrder(PendingOrder& order) const {
    RechargePage::FillOrder(order);
    // The boxes are read when the order is filled, so they hold the values that Pay checked.
    order.target = card_->value();
    order.faceValue = faceValue_;
    order.option = company_;
    order.extra = mobile_->value();
}

void FuelCardPage::PrepareRepeat(const PendingOrder& order) {
    if (!context().account.LoggedIn) {
        return;
    }
    QString company = order.option;
    if (company != kPetroChina && company != kSinopec) {
        // A records row does not name the company: its card number does.
        company = IsFuelCardNumber(kSinopec, order.target) ? kSinopec : kPetroChina;
    }
    card_->setValue(order.target);
    // An empty mobile number in the order leaves the box as it is.
    if (!order.extra.isEmpty()) {
        mobile_->setValue(order.extra);
    }
    faceValue_ = order.faceValue;
    // The tile is marked before ChooseCompany, because that method asks a price only while some
    // tile is marked.
    tiles_->Mark(faceValue_);
    // When the company is the same as before, only the face value's price is asked.
    if (company != company_) {
        ChooseCompany(company);  // asks the new company's price for this card and face value
    } else {
        SelectFuelFaceValue(faceValue_);
    }
}

}  // namespace velmora
