/*
 * Asks the outside service which region and carrier a mobile number belongs to. The number is
 * turned into a query address, the service's GBK reply is converted to UTF-8, and the reply is
 * then split into its parts.
 */
#include "recharge/MobileNumberLookup.h"

#include <QByteArray>
#include <QStringList>
#include <QUrl>

#include "protocol/Gbk.h"
#include "protocol/Response.h"
#include "protocol/Transport.h"
#include "shell/ClientContext.h"

namespace velmora {

// For example, "138 0000 0000" becomes "13800000000". Anything outside the unreserved URL
// characters is sent as %XX, so "&" becomes "%26".
std::string MobileNumberLookupUrl(const Endpoints& endpoints, const QString& number) {
    QString digits = number;
    digits.remove(QLatin1Char(' '));
    const QByteArray encoded = QUrl::toPercentEncoding(digits);
    return endpoints.OutsideUrl + "mobinfo.do?mobilenum=" + encoded.toStdString();
}

std::optional<MobileNumberInfo> ReadMobileNumberAnswer(const QString& answer) {
    if (answer == QStringLiteral("暂时不支持此类号码")) {
        return std::nullopt;
    }
    // An empty answer splits into one part and so is refused here. The first part is never read;
    // the second is the region and the third the carrier, so "x|北京|移动" gives region 北京 and carrier
    // 移动.
    const QStringList parts = answer.split(QLatin1Char('|'));
    if (parts.size() != 3) {
        return std::nullopt;
    }
    return MobileNumberInfo{parts.at(1), parts.at(2)};
}

std::optional<MobileNumberInfo> MobileNumberLookup(ClientContext& context, const QString& number) {
    const std::string bytes =
        context.transport.FetchUrl(MobileNumberLookupUrl(context.endpoints, number));
    // The bytes are converted from GBK before the text is compared with the refusal message and
    // split.
    const std::string text = GbkToUtf8(std::string(CutAtZero(bytes)));
    return ReadMobileNumberAnswer(QString::fromStdString(text));
}

}  // namespace velmora
