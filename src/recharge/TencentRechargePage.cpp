/*
 * Builds the Tencent recharge page: a QQ number with an optional nickname lookup, then either a
 * Q-coin quantity or a membership from a fixed list with a month count, a price button and the
 * shared price row. Q coins and membership are exclusive checkboxes; each choice or edit resets
 * the price, and only the price button sends a query, which stores the product code and the
 * normalised quantity in productCode_ and quantity_. Pay and FillOrder then use those stored
 * values, not the boxes, so an order holds what was priced. PrepareRepeat fills the controls from
 * an earlier order and queries again.
 */
#include "recharge/TencentRechargePage.h"
#include "recharge/OrderFollowUp.h"

#include <QEvent>
#include <QUrl>

#include "protocol/Gbk.h"
#include "protocol/Response.h"
#include "protocol/Transport.h"
#include "shell/AccountState.h"
#include "shell/ClientContext.h"
#include "shell/Prompter.h"
#include "shell/TextFields.h"
#include "ui/HintEdit.h"
#include "ui/Palette.h"
#include "ui/SkinCheckBox.h"
#include "ui/SkinComboBox.h"
#include "ui/SkinHost.h"
#include "ui/SkinLabel.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinPictureButton.h"

namespace velmora {
namespace {

// The page's two action buttons share the side-bar button look at a 14-pixel font.
PictureButtonStyle PageButtonStyle() {
    PictureButtonStyle style =
        PictureButtonStyle::Sidebar(SkinPictureButton::LoadButtonStateImages());
    style.pixelSize = 14;
    return style;
}

}  // namespace

const std::vector<TencentProduct>& TencentMemberships() {
    // Row i is combo item i, since the constructor lists the names in this order; QueryPrice and
    // PrepareRepeat map indexes back through this vector.
    static const std::vector<TencentProduct> products = {
        {QStringLiteral("QQ会员10元直充"), QStringLiteral("222309")},
        {QStringLiteral("QQ超级会员20元直充"), QStringLiteral("2244800")},
        {QStringLiteral("QQ红钻10元直充"), QStringLiteral("222301")},
        {QStringLiteral("QQ黄钻10元直充"), QStringLiteral("222302")},
        {QStringLiteral("QQ粉钻10元直充"), QStringLiteral("222305")},
        {QStringLiteral("QQ绿钻10元直充"), QStringLiteral("222306")},
        {QStringLiteral("CF会员30元直充"), QStringLiteral("222312")},
        {QStringLiteral("QQ蓝钻10元直充"), QStringLiteral("222308")},
    };
    return products;
}

const TencentProduct& TencentQCoins() {
    static const TencentProduct coins{QCoinsProduct, QStringLiteral("220612")};
    return coins;
}

int NormaliseTencentQuantity(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // A fraction is cut off; what is no number, or no sensible quantity, is 0.
    if (!ok || !(value >= 1) || value > 1e9) {
        return 0;
    }
    return static_cast<int>(value);
}

QString NicknameFromPortraitAnswer(const QString& answer) {
    // The nickname is whatever TextBetween finds between `,"` and `",0` in the service's reply; no
    // match is treated by the caller as not found.
    return TextBetween(answer, QStringLiteral(",\""), QStringLiteral("\",0"));
}

TencentRechargePage::TencentRechargePage(ClientContext& context, QWidget* parent,
                                         QWidget* focusHolder)
    : RechargePage(context, parent, focusHolder) {
    AddCaption(QPoint(118, 47), QStringLiteral("QQ号码："));
    qq_ = AddNumberBox(QRect(217, 44, 224, 30), QStringLiteral("请输入腾讯QQ号码"));
    nicknameButton_ = new SkinPictureButton(this, QRect(496, 43, 72, 32),
                                            QStringLiteral("查询昵称"), PageButtonStyle());
    nickname_ = new SkinLabel(this, QRect(211, 75, 162, 32), QString(), Palette::Price,
                              Palette::Face(), 14);

    qCoins_ = new SkinCheckBox(this, QRect(113, 118, 88, 24), QStringLiteral("Q币充值："),
                               Palette::Caption, Palette::Face(), 13);
    quantityBox_ = AddNumberBox(QRect(217, 114, 231, 30), QStringLiteral("充值数量"));
    new SkinLabel(this, QRect(469, 117, 24, 24), QStringLiteral("个"), Palette::Caption,
                  Palette::Face(), 14);
    membership_ = new SkinCheckBox(this, QRect(113, 178, 88, 24), QStringLiteral("业务充值："),
                                   Palette::Caption, Palette::Face(), 13);
    QStringList names;
    for (const TencentProduct& product : TencentMemberships()) {
        names << product.name;
    }
    // The empty item is index 8 here, one past the last membership, so QueryPrice finds no product
    // for it.
    names << QString();  // the list's empty last item
    products_ = new SkinComboBox(this, QRect(209, 181, 159, 20), names);
    products_->setCurrentIndex(0);
    products_->setAccessibleName(QStringLiteral("业务充值"));
    EditStyle plain;
    plain.typingColour = Palette::Plain;
    // The month box starts at 1 and takes at most four characters.
    months_ = new HintEdit(this, QRect(381, 181, 75, 20), QString(), false, plain);
    months_->setValue(QStringLiteral("1"));
    months_->setAccessibleName(QStringLiteral("月数"));
    months_->setMaxLength(4);
    new SkinLabel(this, QRect(469, 179, 24, 24), QStringLiteral("月"), Palette::Caption,
                  Palette::Face(), 14);
    priceButton_ = new SkinPictureButton(this, QRect(496, 112, 72, 92), QStringLiteral("查询价格"),
                                         PageButtonStyle());
    AddPriceRow(QStringLiteral("--"), QPoint(118, 246), QRect(208, 242, 208, 32), QPoint(208, 298));

    // The page opens on Q coins, with the membership list and month box disabled.
    ChooseQCoins(true);
    // The price button stays off until SetSessionState reports a login.
    priceButton_->setEnabled(false);

    qq_->installEventFilter(this);
    // Only the user's own edits forget the price, not the hint coming and going with the focus.
    connect(quantityBox_, &QLineEdit::textEdited, this, [this] { ResetPrice(); });
    connect(months_, &QLineEdit::textEdited, this, [this] { ResetPrice(); });
    connect(products_, &SkinComboBox::chosen, this, [this] { ResetPrice(); });
    // Enter in either quantity box pays once a price is shown; the QQ box has no such shortcut.
    PayOnEnter(quantityBox_);
    PayOnEnter(months_);
    host()->onClick([this](SkinControl& control) { OnClick(control); });
}

bool TencentRechargePage::eventFilter(QObject* watched, QEvent* event) {
    // A QQ box left empty forgets the nickname it showed.
    if (watched == qq_ && event->type() == QEvent::FocusOut && qq_->value().isEmpty()) {
        nickname_->setText(QString());
    }
    return RechargePage::eventFilter(watched, event);
}

void TencentRechargePage::OnClick(SkinControl& control) {
    if (&control == nicknameButton_) {
        LookUpNickname();
    } else if (&control == qCoins_) {
        ChooseQCoins(true);
    } else if (&control == membership_) {
        ChooseQCoins(false);
    } else if (&control == priceButton_) {
        QueryPrice();
    } else if (&control == payButton()) {
        Pay();
    }
}

// Checks one box and unchecks the other, enables the membership controls only for a membership,
// and drops the price, since the product changed.
void TencentRechargePage::ChooseQCoins(bool qCoins) {
    qCoins_->setChecked(qCoins);
    membership_->setChecked(!qCoins);
    products_->setEnabled(!qCoins);
    months_->setEnabled(!qCoins);
    ResetPrice();
}

void TencentRechargePage::LookUpNickname() {
    // A box showing only its hint counts as empty, so nothing is sent.
    if (qq_->isEmptyOrHint()) {
        qq_->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Cleared before the request, so a failed lookup never leaves the previous number's nickname.
    nickname_->setText(QString());
    // The number goes into the address encoded, so that nothing typed can change the address.
    const std::string url = context().endpoints.OutsideUrl + "fcg-bin/cgi_get_portrait.fcg?uins=" +
                            QUrl::toPercentEncoding(qq_->value()).toStdString();
    HttpRequest request;
    request.url = url;
    const std::string bytes = context().transport.HttpTransport(request);
    // The reply is cut at its first zero byte and converted from GBK before the nickname is
    // searched for.
    const QString answer = QString::fromStdString(GbkToUtf8(std::string(CutAtZero(bytes))));
    const QString nickname = NicknameFromPortraitAnswer(answer);
    if (nickname.isEmpty()) {
        context().prompter.SkinMessage(QStringLiteral("未找到该QQ的昵称"), MessageButtons::Ok, {},
                                       MessageIcon::Warning);
        return;
    }
    nickname_->setText(nickname);
}

void TencentRechargePage::QueryPrice() {
    // The enabled check also blocks calls other than a click, such as PrepareRepeat, while logged
    // out.
    if (!context().account.LoggedIn || !priceButton_->isEnabled()) {
        return;
    }
    if (qCoins_->isChecked()) {
        productCode_ = TencentQCoins().code;
        // The raw box text is kept here and normalised below.
        quantity_ = quantityBox_->value();
    } else {
        const int item = products_->currentIndex();
        // The empty last item (or none) keeps the product and quantity taken before.
        if (item >= 0 && item < static_cast<int>(TencentMemberships().size())) {
            productCode_ = TencentMemberships()[static_cast<std::size_t>(item)].code;
            quantity_ = months_->value();
        }
    }
    const int quantity = NormaliseTencentQuantity(quantity_);
    // quantity_ is stored normalised, so "2.7" is sent and later ordered as "2".
    quantity_ = QString::number(quantity);
    if (quantity <= 0) {
        // No quantity means no query; the price stays as the last edit reset it.
        return;
    }
    // One Q coin is refused before any query; two or more go on.
    if (qCoins_->isChecked() && quantity == 1) {
        context().prompter.SystemMessage(QStringLiteral("Q币充值单次最少2个起"),
                                         QStringLiteral("提示"), SystemIcon::Information);
        return;
    }
    RunPriceQuery(PriceQueryKind::Tencent, {productCode_, quantity_});
}

void TencentRechargePage::Pay() {
    if (!context().account.LoggedIn || !priceReady()) {
        return;
    }
    // An order needs a QQ number: the hint or an empty box only gets the focus.
    if (qq_->isEmptyOrHint()) {
        qq_->setFocus(Qt::OtherFocusReason);
        return;
    }
    StartPaidOrder(context(), OrderKind::Tencent, ShownPrice(), payButton());
}

void TencentRechargePage::FillOrder(PendingOrder& order) const {
    RechargePage::FillOrder(order);
    order.target = qq_->value();
    // The face value is the quantity last priced, not the current box text.
    order.faceValue = quantity_;
    // A membership takes the combo's current text as its option, while the product code comes from
    // the last query.
    order.option = qCoins_->isChecked() ? TencentQCoins().name : products_->currentText();
    order.extra = productCode_;
}

void TencentRechargePage::PrepareRepeat(const PendingOrder& order) {
    if (!context().account.LoggedIn) {
        return;
    }
    // A different number drops the nickname shown; an equal number keeps it.
    if (qq_->value() != order.target) {
        nickname_->setText(QString());  // the nickname was the other number's
        qq_->setValue(order.target);
    }
    const std::vector<TencentProduct>& memberships = TencentMemberships();
    int membership = -1;
    for (std::size_t i = 0; i < memberships.size() && membership < 0; ++i) {
        // An order with a product code is matched by code, one without by name; the loop stops at
        // the first match.
        if ((!order.extra.isEmpty() && memberships[i].code == order.extra) ||
            (order.extra.isEmpty() && memberships[i].name == order.option)) {
            membership = static_cast<int>(i);
        }
    }
    // Q coins are recognised by the same rule: the code when present, otherwise the name.
    const bool coins = order.extra.isEmpty() ? order.option == TencentQCoins().name
                                             : order.extra == TencentQCoins().code;
    if (coins) {
        ChooseQCoins(true);
        quantityBox_->setValue(order.faceValue);
    } else if (membership >= 0) {
        ChooseQCoins(false);
        products_->setCurrentIndex(membership);
        months_->setValue(order.faceValue);
    } else {
        (qCoins_->isChecked() ? quantityBox_ : months_)->setValue(order.faceValue);
        ResetPrice();
        return;
    }
    QueryPrice();
}

void TencentRechargePage::SetSessionState(bool loggedOut) {
    RechargePage::SetSessionState(loggedOut);
    // The price button follows the login, as QueryPrice requires.
    priceButton_->setEnabled(!loggedOut);
}

}  // namespace velmora
