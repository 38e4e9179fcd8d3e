#pragma once

#include <span>

#include "recharge/FaceValueTile.h"
#include "recharge/MobileNumberLookup.h"
#include "recharge/RechargePage.h"

namespace velmora {

// What the phone-credit and the mobile-data pages share: a mobile number checked with the
// outside mobile-number service as soon as it has 11 characters (GBK bytes), a row of face-value
// tiles, and a pay button that acts once the number is checked and its price known.
class MobileRechargePage : public RechargePage {
    Q_OBJECT
public:
    struct Look {
        QString kind;         // the order kind
        QString hint;         // the number box's hint
        QString samplePrice;  // the price label before the first answer
        std::span<const TilePlace> tiles;
    };

    MobileRechargePage(ClientContext& context, QWidget* parent, QWidget* focusHolder,
                       const Look& look);

    // The pay button's action.
    void Pay();
    void FillOrder(PendingOrder& order) const override;
    void PrepareRepeat(const PendingOrder& order) override;

    HintEdit* numberBox() const { return number_; }
    SkinLabel* regionLabel() const { return region_; }
    FaceValueTileGroup* tiles() const { return tiles_; }

protected:
    bool numberChecked() const { return numberChecked_; }
    void SetNumberChecked(bool checked) { numberChecked_ = checked; }
    QString faceValue() const { return faceValue_; }
    void SetFaceValue(const QString& value) { faceValue_ = value; }

    // The number passed the check: the page's own next step.
    virtual void OnNumberChecked(const MobileNumberInfo& info) = 0;
    // The number is not (or no longer) one that passed the check.
    virtual void OnNumberForgotten() {}
    // A tile was chosen; its value is already stored.
    virtual void OnTileChosen(const QString& value) = 0;
    // Shows `value` as the chosen face value: its tile is marked, every other one not.
    virtual void MarkFaceValue(const QString& value);
    // A successful price query also counts as a checked number, and the face value it priced
    // is shown as chosen.
    void OnPriced() override;

private:
    void OnNumberChanged();

    QString kind_;
    HintEdit* number_ = nullptr;
    SkinLabel* region_ = nullptr;
    FaceValueTileGroup* tiles_ = nullptr;
    QString faceValue_ = QStringLiteral("100");
    bool numberChecked_ = false;
};

}  // namespace velmora
