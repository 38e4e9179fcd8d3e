#pragma once

#include "recharge/RechargePage.h"

namespace velmora {

class FaceValueTileGroup;
class SkinLabel;
class SkinRadioButton;

// Whether a card number fits the company's cards: 16 characters starting "9" for "中国石油",
// 19 starting "100011" for "中国石化"; no other company has cards.
bool IsFuelCardNumber(const QString& company, const QString& number);

// "加油卡充值": credit on a fuel card of "中国石油" or "中国石化". The price depends on the
// company and the face value only; the card number and the holder's mobile are checked when
// the order starts.
class FuelCardPage : public RechargePage {
    Q_OBJECT
public:
    FuelCardPage(ClientContext& context, QWidget* parent, QWidget* focusHolder);

    void SelectFuelFaceValue(const QString& value);
    // The company chosen with the option buttons. A change forgets the price ("--"), and asks
    // the new company's price when a card number and a face value are there.
    void ChooseCompany(const QString& company);
    void Pay();

    void FillOrder(PendingOrder& order) const override;
    void PrepareRepeat(const PendingOrder& order) override;

    QString FuelCompany() const { return company_; }
    QString FuelFaceValue() const { return faceValue_; }
    bool FuelPriceReady() const { return priceReady(); }

    HintEdit* cardBox() const { return card_; }
    HintEdit* mobileBox() const { return mobile_; }
    SkinRadioButton* petroChinaChoice() const { return petroChina_; }
    SkinRadioButton* sinopecChoice() const { return sinopec_; }
    FaceValueTileGroup* tiles() const { return tiles_; }
    SkinLabel* noticeLabel() const { return notice_; }

private:
    void OnClick(SkinControl& control);
    // The price shown is the stored face value's: its tile is shown as chosen.
    void OnPriced() override;

    HintEdit* card_ = nullptr;
    HintEdit* mobile_ = nullptr;
    SkinRadioButton* petroChina_ = nullptr;
    SkinRadioButton* sinopec_ = nullptr;
    FaceValueTileGroup* tiles_ = nullptr;
    SkinLabel* notice_ = nullptr;
    QString company_ = QStringLiteral("中国石油");
    QString faceValue_ = QStringLiteral("500");
};

}  // namespace velmora
