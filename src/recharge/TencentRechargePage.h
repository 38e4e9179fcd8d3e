#pragma once

#include "recharge/RechargePage.h"

namespace velmora {

class SkinCheckBox;
class SkinComboBox;
class SkinLabel;
class SkinPictureButton;

// One Tencent product of the page's list: its name and the code the service knows it by.
struct TencentProduct {
    QString name;
    QString code;
};
// The memberships of the list, in order (the Q coins are chosen with their own tick box).
const std::vector<TencentProduct>& TencentMemberships();
// The Q coins' product.
const TencentProduct& TencentQCoins();

// A quantity as the service takes it: the number's whole part, 0 when the text is no number
// ("3.7" gives 3, "abc", "" and "-2" give 0).
int NormaliseTencentQuantity(const QString& text);

// The nickname in an answer of the QQ portrait service: the text between the first `,"` and
// the following `",0`; empty when there is none.
QString NicknameFromPortraitAnswer(const QString& answer);

// "腾讯充值": Q coins by quantity, or a membership by months, for a QQ number. The price is asked
// for with "查询价格"; the nickname behind a number can be looked up first.
class TencentRechargePage : public RechargePage {
    Q_OBJECT
public:
    TencentRechargePage(ClientContext& context, QWidget* parent, QWidget* focusHolder);

    void LookUpNickname();
    // The action of "查询价格": takes the product and the quantity, then asks for the price.
    void QueryPrice();
    void Pay();
    // Ticks one of the two boxes and unticks the other; the price is forgotten.
    void ChooseQCoins(bool qCoins);

    void FillOrder(PendingOrder& order) const override;
    // Takes the QQ number, the product (by its code, else its name) and the quantity or months
    // of an earlier order and asks the price, as "查询价格" would. An order that names no
    // product (a records row) leaves the product to the user: its quantity goes into the box of
    // the product ticked now, and no price is asked.
    void PrepareRepeat(const PendingOrder& order) override;
    void SetSessionState(bool loggedOut) override;

    QString TencentProductCode() const { return productCode_; }
    QString TencentQuantity() const { return quantity_; }
    bool TencentPriceReady() const { return priceReady(); }

    HintEdit* qqBox() const { return qq_; }
    SkinPictureButton* nicknameButton() const { return nicknameButton_; }
    SkinLabel* nicknameLabel() const { return nickname_; }
    SkinCheckBox* qCoinsBox() const { return qCoins_; }
    SkinCheckBox* membershipBox() const { return membership_; }
    HintEdit* quantityBox() const { return quantityBox_; }
    SkinComboBox* productList() const { return products_; }
    HintEdit* monthsBox() const { return months_; }
    SkinPictureButton* priceButton() const { return priceButton_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnClick(SkinControl& control);

    HintEdit* qq_ = nullptr;
    SkinPictureButton* nicknameButton_ = nullptr;
    SkinLabel* nickname_ = nullptr;
    SkinCheckBox* qCoins_ = nullptr;
    SkinCheckBox* membership_ = nullptr;
    HintEdit* quantityBox_ = nullptr;
    SkinComboBox* products_ = nullptr;
    HintEdit* months_ = nullptr;
    SkinPictureButton* priceButton_ = nullptr;
    QString productCode_;
    QString quantity_;
};

}  // namespace velmora
