#include "recharge/DataRechargePage.h"

#include "protocol/Gbk.h"
#include "recharge/FaceValueTile.h"
#include "recharge/MobileNumberLookup.h"
#include "shell/AccountState.h"
#include "shell/ClientContext.h"
#include "ui/HintEdit.h"
#include "ui/SkinHost.h"
#include "ui/SkinLabel.h"
#include "ui/SkinPictureButton.h"

namespace velmora {
namespace {

struct Tile {
    QPoint place;
    const char* caption;
    const char* value;
};

const Tile kTiles[] = {
    {{135, 109}, "10M", "10"},   {{249, 109}, "20M", "20"},   {{363, 109}, "30M", "30"},
    {{479, 109}, "50M", "50"},   {{135, 167}, "100M", "100"}, {{249, 167}, "200M", "200"},
    {{365, 167}, "500M", "500"}, {{479, 167}, "1G", "1"},     {{135, 224}, "2G", "2048"},
};

}  // namespace

DataRechargePage::DataRechargePage(ClientContext& context, QWidget* parent, QWidget* focusHolder)
    : RechargePage(context, parent, focusHolder) {
    AddCaption(QPoint(56, 30), QStringLiteral("手机号码："));
    number_ = AddNumberBox(QRect(144, 28, 410, 30), QStringLiteral("支持移动/联通/电信 全国流量"));
    region_ = new SkinLabel(this, QRect(137, 64, 439, 32), QString(), QColor(255, 128, 0),
                            QStringLiteral("微软雅黑"), 14);
    AddCaption(QPoint(56, 108), QStringLiteral("充值面值："));
    tiles_ = new FaceValueTileGroup(this);
    for (const Tile& tile : kTiles) {
        tiles_->add(new FaceValueTile(this, tile.place, QString::fromUtf8(tile.caption)),
                    QString::fromUtf8(tile.value));
    }
    AddPriceRow(QStringLiteral("8.6-9.7元"));

    connect(number_, &QLineEdit::textChanged, this, [this] { OnNumberChanged(); });
    connect(tiles_, &FaceValueTileGroup::chosen, this, [this](const QString& value) {
        faceValue_ = value;
        SelectDataFaceValue(value);
    });
    host()->onClick([this](SkinControl& control) {
        if (&control == payButton()) {
            Pay();
        }
    });
}

void DataRechargePage::OnNumberChanged() {
    const QString number = number_->value();
    numberChecked_ = false;
    carrier_.clear();
    if (GbkByteLength(number.toStdString()) != 11) {
        region_->setText(QString());
        ForgetPrice();
        return;
    }
    SetPriceReady(false);
    const std::optional<MobileNumberInfo> info = MobileNumberLookup(context(), number);
    if (!info) {
        region_->setText(QStringLiteral("号码有误"));
        ForgetPrice();
        return;
    }
    region_->setText(info->region + QStringLiteral(" ") + info->carrier + QStringLiteral("运营商"));
    numberChecked_ = true;
    carrier_ = info->carrier;
    // The pay button waits for the price.
    DataPriceQuery();
}

void DataRechargePage::SelectDataFaceValue(const QString& value) {
    if (!context().account.LoggedIn) {
        return;
    }
    tiles_->Mark(value);
    MoveFocusToHolder();
    DataPriceQuery();
}

void DataRechargePage::DataPriceQuery() {
    if (!numberChecked_) {
        number_->setFocus(Qt::OtherFocusReason);
        return;
    }
    RunPriceQuery(PriceQueryKind::Data, {carrier_, faceValue_});
}

void DataRechargePage::OnPriced() {
    numberChecked_ = true;
}

void DataRechargePage::Pay() {
    if (!context().account.LoggedIn || !numberChecked_ || !priceReady()) {
        return;
    }
    StartPaidOrder(context(), OrderKind::Data, ShownPrice(), payButton());
}

void DataRechargePage::FillOrder(PendingOrder& order) const {
    RechargePage::FillOrder(order);
    order.target = number_->value();
    order.faceValue = faceValue_;
    order.option = carrier_;
}

}  // namespace velmora
