#pragma once

#include "recharge/MobileRechargePage.h"

namespace velmora {

class SkinComboBox;

// "手机充值": phone credit for a mobile number, by tile or by a small value from the list. The
// number check makes the pay button available at once; the price follows.
class PhoneRechargePage : public MobileRechargePage {
    Q_OBJECT
public:
    PhoneRechargePage(ClientContext& context, QWidget* parent, QWidget* focusHolder);

    // A tile or a small value was chosen (v as stored, "10" … "500" or "1", "2", "3", "5").
    void SelectPhoneFaceValue(const QString& value);
    // Sends the price query of the current number and face value; without a checked number the
    // focus goes to the number box instead.
    void PhonePriceQuery();

    QString PhoneFaceValue() const { return faceValue(); }
    bool PhoneNumberChecked() const { return numberChecked(); }
    bool PhonePriceReady() const { return priceReady(); }
    SkinComboBox* smallValues() const { return smallValues_; }

private:
    void OnNumberChecked(const MobileNumberInfo& info) override;
    void OnTileChosen(const QString& value) override;
    // A small value is shown in the list, with no tile marked; a tile's value clears the list.
    void MarkFaceValue(const QString& value) override;
    void OnSmallValueChosen(int index);

    SkinComboBox* smallValues_ = nullptr;
};

}  // namespace velmora
