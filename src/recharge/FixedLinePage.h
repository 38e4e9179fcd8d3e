#pragma once

#include "recharge/RechargePage.h"

namespace velmora {

class FaceValueTileGroup;
class SkinPanel;
class SkinRadioButton;

// "固话宽带充值": credit on a fixed line or a broadband account of "中国电信" or "中国联通".
// Once a number is typed, every tile, carrier or line-kind choice asks the price again; typing
// in the number box forgets the price.
class FixedLinePage : public RechargePage {
    Q_OBJECT
public:
    FixedLinePage(ClientContext& context, QWidget* parent, QWidget* focusHolder);

    void SelectFixedLineFaceValue(const QString& value);
    // "电信" or "联通".
    void ChooseCarrier(const QString& carrier);
    // "固话" or "宽带".
    void ChooseLineKind(const QString& kind);
    void Pay();

    void FillOrder(PendingOrder& order) const override;
    void PrepareRepeat(const PendingOrder& order) override;

    QString FixedLineKind() const { return kind_; }
    QString FixedLineCarrier() const { return carrier_; }
    QString FixedLineFaceValue() const { return faceValue_; }
    QString FixedLineNumber() const { return number_; }
    bool FixedLinePriceReady() const { return priceReady(); }

    HintEdit* numberBox() const { return box_; }
    SkinRadioButton* telecomChoice() const { return telecom_; }
    SkinRadioButton* unicomChoice() const { return unicom_; }
    SkinRadioButton* landlineChoice() const { return landline_; }
    SkinRadioButton* broadbandChoice() const { return broadband_; }
    FaceValueTileGroup* tiles() const { return tiles_; }

private:
    void OnClick(SkinControl& control);
    // The price shown is the stored face value's: its tile is shown as chosen.
    void OnPriced() override;

    HintEdit* box_ = nullptr;
    SkinRadioButton* telecom_ = nullptr;
    SkinRadioButton* unicom_ = nullptr;
    SkinPanel* kindFrame_ = nullptr;
    SkinRadioButton* landline_ = nullptr;
    SkinRadioButton* broadband_ = nullptr;
    FaceValueTileGroup* tiles_ = nullptr;
    QString kind_ = QStringLiteral("固话");
    QString carrier_ = QStringLiteral("电信");
    QString faceValue_ = QStringLiteral("100");
    QString number_;
};

}  // namespace velmora
