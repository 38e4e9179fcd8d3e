#include "recharge/PriceQuery.h"

#include <QRegularExpression>

#include "protocol/Response.h"
#include "shell/TextFields.h"

namespace velmora {
namespace {

QString KindWord(PriceQueryKind kind) {
    switch (kind) {
        case PriceQueryKind::Phone:
            return QStringLiteral("话费");
        case PriceQueryKind::Data:
            return QStringLiteral("流量");
        case PriceQueryKind::Tencent:
            return QStringLiteral("腾讯系列");
        case PriceQueryKind::Fuel:
            return QStringLiteral("加油卡");
        case PriceQueryKind::FixedLine:
            return QStringLiteral("固话");
    }
    return {};
}

// A plain positive decimal, a whole number of fen: what the page shows is also what its pay
// button reads back and the order sends.
bool IsPrice(const QString& text) {
    static const QRegularExpression plainDecimal(QStringLiteral("^[0-9]{1,12}(\\.[0-9]{1,6})?$"));
    if (!plainDecimal.match(text).hasMatch()) {
        return false;
    }
    const std::optional<Money> price = AmountFromText(text);
    return price && *price > Money();
}

// The page's own refusal, or an empty message and false when the answer is not it.
bool Refusal(PriceQueryKind kind, const ServerResponse& answer, QString& message) {
    const std::string first = answer.field(1);
    switch (kind) {
        case PriceQueryKind::Phone:
            message = QStringLiteral("地区维护或无面值，暂不能充值 错误代码：") +
                      QString::fromStdString(answer.field(2));
            return first == "错误";
        case PriceQueryKind::Data:
            message = QStringLiteral("无流量面值，暂不能充值 错误代码：10112");
            return first == "无面值";
        case PriceQueryKind::Tencent:
            message = QStringLiteral("无库存，暂不能充值 错误代码：10112");
            return first == "无库存";
        case PriceQueryKind::Fuel:
            message = QStringLiteral("无加油卡面值，暂不能充值 错误代码：10112");
            return first == "无面值";
        case PriceQueryKind::FixedLine:
            // Only the bare word, and without a message.
            message.clear();
            return answer.is("无库存");
    }
    return false;
}

}  // namespace

QStringList PriceQueryFields(PriceQueryKind kind, const QString& userName,
                             const QString& loginPassword, const QStringList& pageFields) {
    return QStringList{userName, loginPassword, KindWord(kind)} + pageFields;
}

PriceVerdict ReadPriceAnswer(PriceQueryKind kind, const ServerResponse& answer) {
    PriceVerdict verdict;
    if (answer.field(1) == "成功") {
        const QString price = QString::fromStdString(answer.field(2)).trimmed();
        if (answer.fieldCount() >= 2 && IsPrice(price)) {
            verdict.outcome = PriceVerdict::Outcome::Priced;
            verdict.price = price;
        } else {
            verdict.outcome = PriceVerdict::Outcome::Refused;
            verdict.message = NoPriceMessage;
        }
        return verdict;
    }
    QString message;
    if (Refusal(kind, answer, message)) {
        verdict.outcome = PriceVerdict::Outcome::Refused;
        verdict.message = message;
        return verdict;
    }
    // Any other answer (another page's word, a refusal of the login, something unreadable) gives
    // no price either: the user is told so, never left waiting on a page that stays unpayable.
    verdict.outcome = PriceVerdict::Outcome::Refused;
    verdict.message = NoPriceMessage;
    return verdict;
}

}  // namespace velmora
