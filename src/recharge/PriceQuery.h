#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

class ServerResponse;

// The five price queries of the recharge pages. Each asks "chaxunjinhuojia.php" what one product
// costs this account, and reads the answer by its own refusal rule.
enum class PriceQueryKind { Phone, Data, Tencent, Fuel, FixedLine };

// The operation fields of a query: user name, login password, the query's kind word ("话费",
// "流量", "腾讯系列", "加油卡", "固话"), then the page's own fields in order.
QStringList PriceQueryFields(PriceQueryKind kind, const QString& userName,
                             const QString& loginPassword, const QStringList& pageFields);

// What a price answer means for its page.
struct PriceVerdict {
    enum class Outcome {
        Priced,   // "成功" with a price: the page becomes payable at `price`
        Refused,  // no price: "--", not payable, `message` unless it is empty
    };
    Outcome outcome = Outcome::Refused;
    QString price;  // as the service wrote it, shown followed by "元"
    QString message;
};

// The page's own refusal gives its own message; "成功" whose field 2 is missing or is not a
// positive number, and any answer no rule names, are refused with `NoPriceMessage`, so that a
// page never becomes payable without a price and the user always learns why.
PriceVerdict ReadPriceAnswer(PriceQueryKind kind, const ServerResponse& answer);

// The message of an answer that said "成功" but brought no usable price.
inline const QString NoPriceMessage = QStringLiteral("未能取得价格，暂不能充值，请稍后重试");

}  // namespace velmora
