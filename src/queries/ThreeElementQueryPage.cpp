/*
 * Builds the bank-card page or the mobile page from one layout. The Element chosen at construction
 * picks the texts, and decides which of the first two boxes holds the name and which holds the
 * card or mobile number. The query button passes the boxes to StartPaidVerification; the pane
 * later fills the order through FillOrder and hands the service's answer back to ShowResult.
 */
#include "queries/ThreeElementQueryPage.h"

#include <QPlainTextEdit>

#include "payment/PaidOrder.h"
#include "queries/VerificationResults.h"
#include "ui/Artwork.h"
#include "ui/HintEdit.h"
#include "ui/Palette.h"
#include "ui/SkinHost.h"
#include "ui/SkinImage.h"
#include "ui/SkinLabel.h"
#include "ui/SkinPanel.h"
#include "ui/SkinPictureButton.h"

namespace velmora {

ThreeElementQueryPage::ThreeElementQueryPage(ClientContext& context, QWidget* parent,
                                             Element element)
    : VerificationPage(context, parent), which_(element) {
    const bool bank = element == Element::BankCard;
    QWidget* frame = AddFrame(QRect(5, 3, 712, 453));
    new SkinImage(frame, QRect(8, 2, 30, 30),
                  RenderArtwork(bank ? QStringLiteral(":/client/queries/header_bank.svg")
                                     : QStringLiteral(":/client/queries/header_mobile.svg"),
                                QSize(30, 30)));
    AddLabel(frame, QPoint(45, 9),
             bank ? QStringLiteral("银行卡三元素效验") : QStringLiteral("手机号三元素效验"),
             Palette::Value, 15);
    // Bank card: holder name, card number, ID number; mobile: mobile number, owner name, ID.
    AddLabel(frame, QPoint(24, 36),
             bank ? QStringLiteral("持卡人姓名：") : QStringLiteral("手机号："));
    HintEdit* first = AddBox(frame, QRect(115, 36, 208, 24),
                             bank ? QStringLiteral("持卡人姓名") : QStringLiteral("手机号"));
    AddLabel(frame, QPoint(344, 36),
             bank ? QStringLiteral("银行卡号：") : QStringLiteral("姓名："));
    HintEdit* second = AddBox(frame, QRect(420, 36, 208, 24),
                              bank ? QStringLiteral("银行卡号") : QStringLiteral("姓名"));
    AddLabel(frame, QPoint(24, 75), QStringLiteral("身份证号："));
    idNumber_ = AddBox(frame, QRect(115, 76, 208, 24), QStringLiteral("身份证号"));
    // Bank card: the first box is the holder's name and the second the card number. Mobile: the
    // first is the mobile number and the second the name.
    name_ = bank ? first : second;
    element_ = bank ? second : first;
    AddLabel(frame, QPoint(24, 117), QStringLiteral("查询价格："));
    AddLabel(frame, QPoint(112, 117), QStringLiteral("2元一次"), Palette::Price);
    query_ = AddButton(frame, QRect(166, 117, 89, 24), QStringLiteral("点击查询"));
    new SkinPanel(frame, QRect(1, 154, 709, 1), Palette::CardBorder, Palette::CardBorder);
    result_ = AddResultBox(frame, QRect(1, 157, 709, 295));

    host()->onClick([this](SkinControl& control) {
        if (&control == query_) {
            Query();
        }
    });
}

QString ThreeElementQueryPage::kind() const {
    // The pane routes orders to this page by comparing their kind with this value.
    return which_ == Element::BankCard ? OrderKind::BankCard : OrderKind::Mobile;
}

QWidget* ThreeElementQueryPage::restingFocus() const {
    return query_;
}

void ThreeElementQueryPage::FillOrder(PendingOrder& order) const {
    order.personName = name_->value();
    order.idNumber = idNumber_->value();
    if (which_ == Element::BankCard) {
        order.bankCardNumber = element_->value();
    } else {
        // The mobile number travels in order.extra, and ShowResult reads it back from there.
        order.extra = element_->value();
    }
}

void ThreeElementQueryPage::SetSessionState(bool loggedOut) {
    // Unlike the ID-card page's paid button, the query button needs no earlier step, so logging in
    // enables it.
    query_->setEnabled(!loggedOut);
}

void ThreeElementQueryPage::Query() {
    if (which_ == Element::BankCard) {
        // The boxes go in screen order; the first empty one stops the check without a message.
        StartPaidVerification({name_, element_, idNumber_});
    } else {
        StartPaidVerification({element_, name_, idNumber_});
    }
}

void ThreeElementQueryPage::ShowResult(const PendingOrder& sent, const QString& verdict) {
    // Each kind passes the order's fields in its own order: name, card number, ID for a bank card;
    // name, ID, then extra (the mobile number) for a mobile.
    const QString text =
        which_ == Element::BankCard
            ? BankCardResultText(sent.personName, sent.bankCardNumber, sent.idNumber, verdict)
            : MobileResultText(sent.personName, sent.idNumber, sent.extra, verdict);
    result_->setPlainText(text);
}

}  // namespace velmora
