#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "protocol/Money.h"

namespace velmora {

class ServerResponse;

// The kinds of paid orders, as the service names them.
namespace OrderKind {
inline const QString Phone = QStringLiteral("话费充值");
inline const QString Data = QStringLiteral("流量充值");
inline const QString Fuel = QStringLiteral("油卡充值");
inline const QString Tencent = QStringLiteral("腾讯充值");
inline const QString FixedLine = QStringLiteral("固话充值");
inline const QString IdCard = QStringLiteral("身份证查询");
inline const QString Mobile = QStringLiteral("手机号查询");
inline const QString BankCard = QStringLiteral("银行卡查询");
inline const QString Enterprise = QStringLiteral("企业工商查询");
}  // namespace OrderKind

// The product name a Tencent order of Q coins carries (a membership carries its own name).
inline const QString QCoinsProduct = QStringLiteral("Q币充值");

bool IsRechargeKind(const QString& kind);

// Whether a record is of the order kind `kind` ("话费充值" is listed as "手机充值", a broadband
// fixed-line order as "宽带充值").
bool RecordKindMatches(const QString& kind, const QString& kindWord);
// The order kind of a records' kind word; empty for a word that is no recharge.
QString OrderKindOfRecord(const QString& kindWord);

// The order being confirmed in the payment dialog. Its kind is chosen by whoever opens the
// dialog; the rest is copied from the pane when the dialog is created and never changes after.
struct PendingOrder {
    QString kind;
    QString target;     // the number recharged: phone, card, QQ or fixed-line number
    QString faceValue;  // face value, quantity or number of months
    Money price;        // the price the page showed
    QString option;     // carrier, company or product name
    QString extra;      // holder's mobile, product code, line kind, or the queried mobile
    QString personName;
    QString idNumber;
    QString bankCardNumber;
    QString enterpriseKey;
};

// What an order pays for, in one line: its kind, the number or account, and the face value or
// product ("话费充值 13800138000 面值100元", "流量充值 13800138000 面值1G", "腾讯充值 123456789
// QQ会员10元直充 3个月"); a query names its key input, an ID-card or bank-card number showing
// only its first and last four characters.
QString OrderSummary(const PendingOrder& order);

// The price as a recharge order carries it: a plain decimal without trailing zeros (98.50 gives
// "98.5", 100 gives "100").
QString OrderPriceText(Money price);

// The amount at the start of a price label's text ("98.5元" gives 98.50); none when the text does
// not start with an amount.
std::optional<Money> PriceFromLabel(const QString& text);

// The operation fields of a recharge order: user name, login password, payment password, kind,
// target, face value, price, then the option for every kind but phone credit, and the extra
// value for fuel-card, Tencent and fixed-line orders (seven, eight or nine fields).
QStringList RechargeOrderFields(const PendingOrder& order, const QString& userName,
                                const QString& loginPassword, const QString& paymentPassword);

// What the answer to a recharge order means for the dialog.
struct RechargeVerdict {
    enum class Outcome {
        Submitted,      // "成功": the order is in; balances as below
        Refused,        // "错误": the kind's refusal with the service's code
        WrongPassword,  // "失败": empty the password box and try again
        Other,          // anything else: shown as received
    };
    Outcome outcome = Outcome::Other;
    QString message;
    // The new balances of a submitted order; a missing or unreadable field gives none, and the
    // balance it would have set is left as it was.
    std::optional<Money> availableCredit;
    std::optional<Money> frozenCredit;
};
RechargeVerdict ReadRechargeAnswer(const QString& kind, const ServerResponse& answer);

}  // namespace velmora
