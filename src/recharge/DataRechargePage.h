#pragma once

#include "recharge/RechargePage.h"

namespace velmora {

class FaceValueTileGroup;

// "流量充值": mobile data for a mobile number. The number check finds the carrier, and the
// price is asked for the carrier and the data size (1G travels as "1", 2G as "2048").
class DataRechargePage : public RechargePage {
    Q_OBJECT
public:
    DataRechargePage(ClientContext& context, QWidget* parent, QWidget* focusHolder);

    void SelectDataFaceValue(const QString& value);
    void DataPriceQuery();
    void Pay();

    void FillOrder(PendingOrder& order) const override;

    QString DataFaceValue() const { return faceValue_; }
    QString DataCarrier() const { return carrier_; }
    bool DataNumberChecked() const { return numberChecked_; }
    bool DataPriceReady() const { return priceReady(); }

    HintEdit* numberBox() const { return number_; }
    SkinLabel* regionLabel() const { return region_; }
    FaceValueTileGroup* tiles() const { return tiles_; }

private:
    void OnNumberChanged();
    void OnPriced() override;

    HintEdit* number_ = nullptr;
    SkinLabel* region_ = nullptr;
    FaceValueTileGroup* tiles_ = nullptr;
    QString faceValue_ = QStringLiteral("100");
    QString carrier_;
    bool numberChecked_ = false;
};

}  // namespace velmora
