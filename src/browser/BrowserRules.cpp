/*
 * Rules for the tool browser: which addresses count as web pages, how a program argument is read
 * as one, and the HTML shown in place of a page that failed to load.
 */
#include "browser/BrowserRules.h"

namespace velmora {

bool IsWebAddress(const QUrl& address) {
    const QString scheme = address.scheme().toLower();
    return address.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !address.host().isEmpty();
}

QUrl ToolAddressArgument(const QString& argument) {
    const QUrl address = QUrl::fromUserInput(argument.trimmed());
    return IsWebAddress(address) ? address : QUrl();
}

QString LoadFailurePage(const QUrl& address, const QString& reason) {
    // An empty address is shown as a placeholder, and the address and the reason are both
    // HTML-escaped before being placed in the page.
    const QString shown = address.isEmpty() ? QStringLiteral("（无）")
                                            : address.toDisplayString().toHtmlEscaped();
    return QStringLiteral(
               "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>无法打开页面</title>"
               "<style>body{font-family:'Microsoft YaHei','Noto Sans CJK SC',sans-serif;"
               "color:#505050;background:#f7f9fc;margin:0;padding:60px 48px;}"
               "h1{font-size:20px;color:#d04040;font-weight:normal;margin:0 0 18px;}"
               "p{font-size:13px;line-height:1.8;margin:0;}code{color:#303030;"
               "word-break:break-all;}</style></head><body><h1>无法打开页面</h1>"
               "<p>地址：<code>%1</code></p><p>原因：%2</p>"
               "<p>请检查网络连接或服务地址设置，稍后再从便民魔方中打开该工具。</p></body></html>")
        .arg(shown, reason.toHtmlEscaped());
}

}  // namespace velmora
