#pragma once

#include "recharge/MobileRechargePage.h"

namespace velmora {

// "流量充值": mobile data for a mobile number. The number check finds the carrier, and the
// price is asked for the carrier and the data size (1G travels as "1", 2G as "2048"); the pay
// button waits for the price.
class DataRechargePage : public MobileRechargePage {
    Q_OBJECT
public:
    DataRechargePage(ClientContext& context, QWidget* parent, QWidget* focusHolder);

    void SelectDataFaceValue(const QString& value);
    void DataPriceQuery();

    void FillOrder(PendingOrder& order) const override;

    QString DataFaceValue() const { return faceValue(); }
    QString DataCarrier() const { return carrier_; }
    bool DataNumberChecked() const { return numberChecked(); }
    bool DataPriceReady() const { return priceReady(); }

private:
    void OnNumberChecked(const MobileNumberInfo& info) override;
    void OnNumberForgotten() override { carrier_.clear(); }
    void OnTileChosen(const QString& value) override;

    QString carrier_;
};

}  // namespace velmora
