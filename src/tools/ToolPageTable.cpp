/*
 * Lists the tool catalogue in a fixed order and turns a tool's name into its page on the tools
 * site by the tool's place in that list, so the list order and the page numbers on the site must
 * stay in step; ToolStartPage reuses the same lookup for the first entry.
 */
#include "tools/ToolPageTable.h"

namespace velmora {

const QStringList& ToolNames() {
    // Built once, on the first call, and shared by every caller; an entry's index here is its page
    // number less one.
    static const QStringList names = {
        QStringLiteral("二维码生成器"),   QStringLiteral("银行卡号查询"),
        QStringLiteral("手机号码查询"),   QStringLiteral("IP地址定位"),
        QStringLiteral("身份证查询"),     QStringLiteral("快递查询"),
        QStringLiteral("电费查询"),       QStringLiteral("油费查询"),
        QStringLiteral("车牌号查询"),     QStringLiteral("车辆违章查询"),
        QStringLiteral("车辆限行查询"),   QStringLiteral("实时路况查询"),
        QStringLiteral("列车查询"),       QStringLiteral("火车票订购"),
        QStringLiteral("大学查询"),       QStringLiteral("常用电话"),
        QStringLiteral("网速测试查询"),   QStringLiteral("机场编码查询"),
        QStringLiteral("中国电子地图查询"), QStringLiteral("QQ在线/隐身查询"),
        QStringLiteral("在线翻译"),       QStringLiteral("科学计算器"),
        QStringLiteral("万能编解码"),     QStringLiteral("时间换算"),
        QStringLiteral("英文名直译"),     QStringLiteral("国际天气查询"),
        QStringLiteral("国内天气查询"),   QStringLiteral("温度换算器"),
        QStringLiteral("中华字典库"),     QStringLiteral("中华成语库"),
        QStringLiteral("世界时差查询"),   QStringLiteral("汇率查询"),
        QStringLiteral("股票查询"),       QStringLiteral("个税计算"),
        QStringLiteral("台湾邮编查询"),   QStringLiteral("国内邮编查询"),
        QStringLiteral("人民币存款利率查询"), QStringLiteral("世界地区查询"),
        QStringLiteral("国内长途区号"),   QStringLiteral("日期差查询"),
        QStringLiteral("亲属关系计算"),   QStringLiteral("数字大写转换"),
        QStringLiteral("域名证书生成"),   QStringLiteral("网站速度测试"),
        QStringLiteral("MD5加解密"),      QStringLiteral("时间戳转换"),
        QStringLiteral("密码强度检测"),   QStringLiteral("密码生成器"),
        QStringLiteral("笔画数查询"),     QStringLiteral("身高计算器"),
        QStringLiteral("民间偏方大全"),   QStringLiteral("中草药名方大全"),
        QStringLiteral("中草药大全"),     QStringLiteral("中草药验方"),
        QStringLiteral("中医名词词典"),   QStringLiteral("中华草本"),
        ToolPlaceholder,
    };
    return names;
}

std::optional<QString> ToolPageAddress(const std::string& outsideUrl, const QString& name) {
    const qsizetype index = ToolNames().indexOf(name);
    // The placeholder is itself in the list (at index 56), so finding a name is not enough to
    // reject it.
    if (index < 0 || name == ToolPlaceholder) {
        return std::nullopt;
    }
    // The base is joined as it is, with no slash added: for "银行卡号查询", at index 1, the result is
    // outsideUrl followed by "tools/2.html".
    return QString::fromStdString(outsideUrl) + QStringLiteral("tools/%1.html").arg(index + 1);
}

QString ToolStartPage(const std::string& outsideUrl) {
    // The first entry is a tool, not the placeholder, so the optional always holds a value here;
    // moving the placeholder to the front would make this dereference an empty optional.
    return *ToolPageAddress(outsideUrl, ToolNames().front());
}

}  // namespace velmora
