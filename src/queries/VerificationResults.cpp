/*
 * Builds the texts that paid verification checks exchange with the service and show on their
 * pages: the field list sent for an order, the failure text of each kind, the line-by-line result
 * texts for the mobile, bank-card and enterprise boxes, and the bytes of a returned ID photo. The
 * functions keep no state of their own. The enterprise text is driven by a fixed table of record
 * keys and labels, and all the result texts are joined with the same break and gap strings.
 */
#include "queries/VerificationResults.h"

#include "payment/PaidOrder.h"
#include "shell/TextFields.h"

namespace velmora {
namespace {

// One record key with the label its value is shown under. The key keeps its trailing colon, so the
// value is read from just after it.
struct EnterpriseKey {
    const char* key;
    const char* label;
};

// The order of this table is the order of the lines in the enterprise result.
const EnterpriseKey kEnterpriseKeys[] = {
    {"enterpriseName:", "   企业名称："},
    {"frName:", "   法人姓名："},
    {"regNo:", "   工商注册号："},
    {"regCap:", "   注册资金(单位:万元)："},
    {"regCapCur:", "   注册币种："},
    {"esDate:", "   开业日期："},
    {"openFrom:", "   经营期限自："},
    {"openTo:", "   经营期限至："},
    {"enterpriseType:", "   企业(机构)类型："},
    {"enterpriseStatus:", "   经营状态："},
    {"cancelDate:", "   注销日期："},
    {"revokeDate:", "   吊销日期："},
    {"address:", "   注册地址："},
    {"abuItem:", "   许可经营项目："},
    {"cbuItem:", "   一般经营项目："},
    {"operateScope:", "   经营(业务)范围："},
    {"industryPhyName:", "   经营(业务)范围及方式："},
    {"regOrg:", "   发证机关："},
};

// kBreak opens and closes a result text; kGap leaves a blank line between two result lines.
const QString kBreak = QStringLiteral("\r\n");
const QString kGap = QStringLiteral("\r\n\r\n");

}  // namespace

QStringList VerificationFields(const PendingOrder& order, const QString& userName,
                               const QString& loginPassword, const QString& paymentPassword) {
    // The first four fields are the same for every kind, and the kind's inputs follow them. A kind
    // that matches none of the four branches sends only these four.
    QStringList fields = {userName, loginPassword, paymentPassword, order.kind};
    if (order.kind == OrderKind::IdCard) {
        fields << order.personName << order.idNumber;
    } else if (order.kind == OrderKind::Mobile) {
        fields << order.personName << order.idNumber << order.extra;
    } else if (order.kind == OrderKind::BankCard) {
        fields << order.personName << order.idNumber << order.bankCardNumber;
    } else if (order.kind == OrderKind::Enterprise) {
        fields << order.enterpriseKey;
    }
    return fields;
}

// The kinds are compared in turn; any other kind, enterprise included, gets the general text,
// which has no "错误代码" ending.
QString VerificationFailureText(const QString& kind) {
    if (kind == OrderKind::IdCard) {
        return QStringLiteral("查询失败：姓名或身份证号码不正确,错误代码");
    }
    if (kind == OrderKind::Mobile) {
        return QStringLiteral("查询失败：机主姓名、身份证号码或手机号码不正确,错误代码");
    }
    if (kind == OrderKind::BankCard) {
        return QStringLiteral("查询失败：银行卡号、身份证号码或持卡人姓名不正确,错误代码");
    }
    return QStringLiteral("查询失败：信息有误或无记录");
}

QString MobileResultText(const QString& ownerName, const QString& idNumber, const QString& mobile,
                         const QString& verdict) {
    // The ID number is the second line here, while in BankCardResultText the card number comes
    // second and the ID number third.
    return kBreak + QStringLiteral("    机主姓名：") + ownerName + kGap +
           QStringLiteral("    身份证号：") + idNumber + kGap + QStringLiteral("    手机号码：") +
           mobile + kGap + QStringLiteral("    查询状态：成功") + kGap +
           QStringLiteral("    效验结果：") + verdict;
}

QString BankCardResultText(const QString& holderName, const QString& cardNumber,
                           const QString& idNumber, const QString& verdict) {
    return kBreak + QStringLiteral("    持卡人姓名：") + holderName + kGap +
           QStringLiteral("    银行卡号：") + cardNumber + kGap + QStringLiteral("    身份证号：") +
           idNumber + kGap + QStringLiteral("    查询状态：成功") + kGap +
           QStringLiteral("    效验结果：") + verdict;
}

QString EnterpriseResultText(const QString& record) {
    // Quotes are dropped first, so a record such as {"regNo":"123",...} reads regNo:123, and the
    // key "regNo:" is found followed directly by its value.
    QString plain = record;
    plain.remove(QLatin1Char('"'));
    QString text = kBreak;
    const std::size_t count = std::size(kEnterpriseKeys);
    for (std::size_t i = 0; i < count; ++i) {
        const EnterpriseKey& key = kEnterpriseKeys[i];
        text += QString::fromUtf8(key.label) +
                TextBetween(plain, QString::fromUtf8(key.key), QStringLiteral(","));
        // The gap goes only between lines, so the text ends with a single kBreak and no trailing
        // blank line.
        if (i + 1 < count) {
            text += kGap;
        }
    }
    return text + kBreak;
}

QByteArray DecodeIdPhoto(const QString& field) {
    QString text = field;
    // Once the backslash is removed, an escaped "\/" becomes "/", which is a Base64 character.
    text.remove(QLatin1Char('\\'));
    text.remove(QLatin1Char(' '));
    text.remove(QStringLiteral("\r\n"));
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // The result converts to true only when decoding succeeded.
    return decoded ? *decoded : QByteArray();
}

}  // namespace velmora
