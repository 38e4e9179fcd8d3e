#pragma once

#include "recharge/RechargePage.h"

namespace velmora {

class FaceValueTileGroup;
class SkinComboBox;

// "手机充值": phone credit for a mobile number. The number is checked with the outside
// mobile-number service as soon as it has 11 characters; a face value (a tile or a small value
// from the list) then asks the service for its price.
class PhoneRechargePage : public RechargePage {
    Q_OBJECT
public:
    PhoneRechargePage(ClientContext& context, QWidget* parent, QWidget* focusHolder);

    // A tile or a small value was chosen (v as stored, "10" … "500" or "1", "2", "3", "5").
    void SelectPhoneFaceValue(const QString& value);
    // Sends the price query of the current number and face value; without a checked number the
    // focus goes to the number box instead.
    void PhonePriceQuery();
    // The pay button's action.
    void Pay();

    void FillOrder(PendingOrder& order) const override;

    QString PhoneFaceValue() const { return faceValue_; }
    bool PhoneNumberChecked() const { return numberChecked_; }
    bool PhonePriceReady() const { return priceReady(); }

    HintEdit* numberBox() const { return number_; }
    SkinLabel* regionLabel() const { return region_; }
    FaceValueTileGroup* tiles() const { return tiles_; }
    SkinComboBox* smallValues() const { return smallValues_; }

private:
    void OnNumberChanged();
    void OnTileChosen(const QString& value);
    void OnSmallValueChosen(int index);
    void OnPriced() override;

    HintEdit* number_ = nullptr;
    SkinLabel* region_ = nullptr;
    FaceValueTileGroup* tiles_ = nullptr;
    SkinComboBox* smallValues_ = nullptr;
    QString faceValue_ = QStringLiteral("100");
    bool numberChecked_ = false;
};

}  // namespace velmora
