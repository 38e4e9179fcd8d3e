/*
 * Turns a PendingOrder into what the payment flow shows and sends: a one-line summary, the price
 * text, the recharge operation's field list, and a verdict read from the service's answer. A table
 * pairs order kinds with the words records use, and lookups run through it both ways. Summary
 * parts are trimmed and empty ones dropped, so a missing value leaves no double space.
 */
#include "payment/PaidOrder.h"

#include <QRegularExpression>

#include <algorithm>
#include <iterator>

#include "protocol/Response.h"
#include "shell/TextFields.h"

namespace velmora {
namespace {

struct KindWord {
    const char* kind;
    const char* word;
};
// The fixed-line kind has two rows, one for each record word, so RecordKindMatches accepts both
// words and OrderKindOfRecord maps either one back to fixed-line.
constexpr KindWord kKindWords[] = {
    {"话费充值", "手机充值"}, {"流量充值", "流量充值"}, {"油卡充值", "油卡充值"},
    {"腾讯充值", "腾讯充值"}, {"固话充值", "固话充值"}, {"固话充值", "宽带充值"},
};

// Fuel orders get the region wording and Tencent and fixed-line orders the channel wording; phone,
// data and any other kind fall through to the last text. ReadRechargeAnswer appends the service's
// error code to it.
QString RefusalText(const QString& kind) {
    if (kind == OrderKind::Fuel) {
        return QStringLiteral("地区维护或库存不足，暂不能充值 错误代码：");
    }
    if (kind == OrderKind::Tencent || kind == OrderKind::FixedLine) {
        return QStringLiteral("渠道维护或库存不足，暂不能充值 错误代码：");
    }
    return QStringLiteral("地区维护或无面值，暂不能充值 错误代码：");
}

// A data size as its tile shows it: the order carries megabytes, 1 for 1G and 2048 for 2G.
QString DataSizeText(const QString& value) {
    // Only the exact strings "1" and "2048" become gigabytes; any other value is shown as
    // megabytes, so "500" gives "500M".
    if (value == QStringLiteral("1")) {
        return QStringLiteral("1G");
    }
    if (value == QStringLiteral("2048")) {
        return QStringLiteral("2G");
    }
    return value + QStringLiteral("M");
}

// The first and last four characters of an ID-card or bank-card number, a star for each between.
QString MaskedNumber(const QString& number) {
    const QString text = number.trimmed();
    // A trimmed number of eight characters or fewer is starred whole and shows no digits; an
    // 18-character number keeps 4 characters, gets 10 stars, then keeps the last 4.
    if (text.size() <= 8) {
        return QString(text.size(), QLatin1Char('*'));
    }
    return text.left(4) + QString(text.size() - 8, QLatin1Char('*')) + text.right(4);
}

// The parts that are there, one space between each.
QString Line(QStringList parts) {
    for (QString& part : parts) {
        part = part.trimmed();
    }
    // Trimming comes first, so a part made only of spaces is removed here as well.
    parts.removeAll(QString());
    return parts.join(QLatin1Char(' '));
}

}  // namespace

QString OrderSummary(const PendingOrder& order) {
    const QString& kind = order.kind;
    const QString& value = order.faceValue;
    // An empty face value gives an empty part, which Line drops, so "面值" never appears on its own.
    const auto faceValue = [&value](const QString& shown) {
        return value.isEmpty() ? QString() : QStringLiteral("面值") + shown;
    };
    if (kind == OrderKind::Phone) {
        return Line({kind, order.target, faceValue(value + QStringLiteral("元"))});
    }
    if (kind == OrderKind::Data) {
        return Line({kind, order.target, faceValue(DataSizeText(value))});
    }
    if (kind == OrderKind::Tencent) {
        // A Q-coin order with no quantity still names "Q币"; a membership shows its product name
        // and then the months.
        if (order.option == QCoinsProduct) {
            return Line({kind, order.target,
                         value.isEmpty() ? QStringLiteral("Q币")
                                         : QStringLiteral("Q币") + value + QStringLiteral("个")});
        }
        return Line({kind, order.target, order.option,
                     value.isEmpty() ? QString() : value + QStringLiteral("个月")});
    }
    if (kind == OrderKind::Fuel) {
        return Line({kind, order.option, order.target, faceValue(value + QStringLiteral("元"))});
    }
    if (kind == OrderKind::FixedLine) {
        // The option and the extra value are joined with no space between them, as one part.
        return Line({kind, order.option + order.extra, order.target,
                     faceValue(value + QStringLiteral("元"))});
    }
    if (kind == OrderKind::IdCard) {
        return Line({kind, order.personName, MaskedNumber(order.idNumber)});
    }
    if (kind == OrderKind::Mobile) {
        return Line({kind, order.personName, order.extra});
    }
    if (kind == OrderKind::BankCard) {
        return Line({kind, order.personName, MaskedNumber(order.bankCardNumber)});
    }
    if (kind == OrderKind::Enterprise) {
        return Line({kind, order.enterpriseKey});
    }
    // An unknown kind shows only the kind itself.
    return Line({kind});
}

bool RecordKindMatches(const QString& kind, const QString& kindWord) {
    return std::any_of(std::begin(kKindWords), std::end(kKindWords), [&](const KindWord& pair) {
        return kind == QString::fromUtf8(pair.kind) && kindWord == QString::fromUtf8(pair.word);
    });
}

// Returns the kind of the first row whose word matches, so "宽带充值" and "固话充值" both give the
// fixed-line kind.
QString OrderKindOfRecord(const QString& kindWord) {
    for (const KindWord& pair : kKindWords) {
        if (kindWord == QString::fromUtf8(pair.word)) {
            return QString::fromUtf8(pair.kind);
        }
    }
    return {};
}

bool IsRechargeKind(const QString& kind) {
    return kind == OrderKind::Phone || kind == OrderKind::Data || kind == OrderKind::Fuel ||
           kind == OrderKind::Tencent || kind == OrderKind::FixedLine;
}

QString OrderPriceText(Money price) {
    return QString::fromStdString(price.Shortest());
}

std::optional<Money> PriceFromLabel(const QString& text) {
    // Leading spaces are allowed, and so is a trailing dot: "12.元" captures "12.". The result is
    // whatever AmountFromText makes of the captured text.
    static const QRegularExpression leadingNumber(QStringLiteral("^\\s*([0-9]+(\\.[0-9]*)?)"));
    const QRegularExpressionMatch match = leadingNumber.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return AmountFromText(match.captured(1));
}

QStringList RechargeOrderFields(const PendingOrder& order, const QString& userName,
                                const QString& loginPassword, const QString& paymentPassword) {
    QStringList fields = {userName,
                          loginPassword,
                          paymentPassword,
                          order.kind,
                          order.target,
                          order.faceValue,
                          OrderPriceText(order.price)};
    // Phone orders end at the price (seven fields). Data orders add the option (eight). Fuel,
    // Tencent and fixed-line orders add the option and the extra value (nine).
    if (order.kind != OrderKind::Phone) {
        fields << order.option;
    }
    if (order.kind == OrderKind::Fuel || order.kind == OrderKind::Tencent ||
        order.kind == OrderKind::FixedLine) {
        fields << order.extra;
    }
    return fields;
}

RechargeVerdict ReadRechargeAnswer(const QString& kind, const ServerResponse& answer) {
    RechargeVerdict verdict;
    // Field 1 is the status word. For "成功", fields 2 and 3 are the balances; for "错误", field 2 is
    // the error code.
    const std::string first = answer.field(1);
    if (first == "成功") {
        verdict.outcome = RechargeVerdict::Outcome::Submitted;
        verdict.message = QStringLiteral("订单提交成功，等待充值");
        verdict.availableCredit = AmountField(answer, 2);
        verdict.frozenCredit = AmountField(answer, 3);
    } else if (first == "错误") {
        verdict.outcome = RechargeVerdict::Outcome::Refused;
        verdict.message = RefusalText(kind) + QString::fromStdString(answer.field(2));
    } else if (first == "失败") {
        verdict.outcome = RechargeVerdict::Outcome::WrongPassword;
        verdict.message = QStringLiteral("支付密码错误,请重新输入");
    } else {
        // The outcome stays Other, its default, and the answer's whole text is shown as it came.
        verdict.message = QString::fromStdString(answer.text());
    }
    return verdict;
}

}  // namespace velmora
