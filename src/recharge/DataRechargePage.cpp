/*
 * Data-recharge form of the mobile recharge page. It keeps the carrier found by the number check
 * and asks a price for that carrier and the chosen data size whenever either of them changes. It
 * then adds the carrier to the order. The base page supplies the tiles, the number box and the
 * price state; this class only reacts to its hooks.
 */
#include "recharge/DataRechargePage.h"

#include "shell/AccountState.h"
#include "shell/ClientContext.h"
#include "ui/HintEdit.h"

namespace velmora {
namespace {

const TilePlace kTiles[] = {
    {{135, 109}, "10M", "10"},   {{249, 109}, "20M", "20"},   {{363, 109}, "30M", "30"},
    {{479, 109}, "50M", "50"},   {{135, 167}, "100M", "100"}, {{249, 167}, "200M", "200"},
    {{365, 167}, "500M", "500"}, {{479, 167}, "1G", "1"},     {{135, 224}, "2G", "2048"},
};

}  // namespace

DataRechargePage::DataRechargePage(ClientContext& context, QWidget* parent, QWidget* focusHolder)
    : MobileRechargePage(context, parent, focusHolder,
                         {OrderKind::Data, QStringLiteral("支持移动/联通/电信 全国流量"),
                          QStringLiteral("8.6-9.7元"), kTiles}) {}

void DataRechargePage::OnNumberChecked(const MobileNumberInfo& info) {
    // The carrier is stored before the query, so the price asked right after the check already
    // uses it.
    carrier_ = info.carrier;
    DataPriceQuery();
}

void DataRechargePage::OnTileChosen(const QString& value) {
    SelectDataFaceValue(value);
}

void DataRechargePage::SelectDataFaceValue(const QString& value) {
    // While logged out, the tile is not even marked.
    if (!context().account.LoggedIn) {
        return;
    }
    MarkFaceValue(value);
    MoveFocusToHolder();
    DataPriceQuery();
}

void DataRechargePage::DataPriceQuery() {
    // Without a checked number there is no carrier, so the focus goes to the number box instead of
    // a price query.
    if (!numberChecked()) {
        numberBox()->setFocus(Qt::OtherFocusReason);
        return;
    }
    RunPriceQuery(PriceQueryKind::Data, {carrier_, faceValue()});
}

void DataRechargePage::FillOrder(PendingOrder& order) const {
    // The base fills the shared fields; option carries the carrier.
    MobileRechargePage::FillOrder(order);
    order.option = carrier_;
}

}  // namespace velmora
