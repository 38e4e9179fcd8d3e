/*
 * Builds the HTML of the query-tools site served on the outside port: a catalogue of 56 tool names
 * numbered from 1, an index page linking to each, and a page per number. ToolPage pairs a name
 * from ToolNames with its body from WorkingTools when that number has one, and with a fixed notice
 * otherwise. Every page, the two agreement pages and the front page included, goes through Page,
 * which adds the shared style, the title as heading and a link back to the index.
 */
#include "site/ToolPages.h"

#include <map>

namespace velmora::service {
namespace {

// One stylesheet inlined into every page; the #out rule styles the result box that the tool
// scripts write into.
constexpr std::string_view kStyle =
    "<style>body{font-family:sans-serif;margin:24px;color:#333}h1{color:#0088ff;font-size:22px}"
    "input,select,textarea{padding:4px;margin:4px 0}button{padding:4px 12px;background:#0088ff;"
    "color:#fff;border:0;border-radius:3px}#out{margin-top:10px;color:#060;white-space:pre-wrap}"
    "a{color:#0088ff}</style>";

// The title and body are inserted as HTML without escaping, so bodies carry their markup and
// scripts directly. The title appears both in the title element and as the heading.
std::string Page(std::string_view title, std::string_view body) {
    return "<!doctype html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>" +
           std::string(title) + "</title>" + std::string(kStyle) + "</head><body><h1>" +
           std::string(title) + "</h1>" + std::string(body) +
           "<p><a href=\"/tools/\">全部便民工具</a></p></body></html>\n";
}

// The working tools, by catalogue number: a little HTML and script each.
const std::map<std::size_t, std::string_view>& WorkingTools() {
    // Keys are catalogue positions in ToolNames counted from 1, so 22 is 科学计算器 and 50 is 身高计算器;
    // only these 14 numbers run in the browser. Tools 1, 3 and 5 call this port's own routes. Tool
    // 1 percent-encodes the text for /share/qrcode, which decodes its url parameter back. Tool 3
    // decodes the GBK answer of /mobinfo.do and shows fields 1 and 2 when it splits into three on
    // '|', and the raw text otherwise. Tool 5 submits the form that /idsearch/index.asp reads as
    // userid.
    static const std::map<std::size_t, std::string_view> tools = {
        {1, R"JS(<p>输入文字或网址：</p><input id="t" size="40" value="http://127.0.0.1/">
<button onclick="q()">生成</button><div><img id="img" alt=""></div>
<script>function q(){document.getElementById('img').src='/share/qrcode?w=300&h=300&url='+
encodeURIComponent(document.getElementById('t').value);}</script>)JS"},
        {3,
         R"JS(<p>手机号码：</p><input id="n" size="14" maxlength="11"><button onclick="q()">查询</button>
<div id="out"></div><script>function q(){fetch('/mobinfo.do?mobilenum='+
encodeURIComponent(document.getElementById('n').value)).then(r=>r.arrayBuffer()).then(b=>{
var t=new TextDecoder('gbk').decode(b);var p=t.split('|');document.getElementById('out').textContent=
p.length==3?('归属地：'+p[1]+'  运营商：'+p[2]):t;});}</script>)JS"},
        {5,
         R"JS(<form action="/idsearch/index.asp" method="get"><input type="hidden" name="action" value="idcard">
<p>身份证号码：</p><input name="userid" size="20" maxlength="18"> <input type="submit" value="查询"></form>)JS"},
        {22, R"JS(<p>输入算式（可用 + - * / ( ) 与 Math 函数，如 Math.sqrt(2)）：</p>
<input id="e" size="40"><button onclick="c()">计算</button><div id="out"></div>
<script>function c(){var e=document.getElementById('e').value;var o=document.getElementById('out');
if(!/^[0-9+\-*/().,\s]*(Math\.[a-z]+[0-9+\-*/().,\s]*)*$/.test(e)){o.textContent='算式有误';return;}
try{o.textContent='= '+Function('return ('+e+')')();}catch(x){o.textContent='算式有误';}}</script>)JS"},
        {23, R"JS(<textarea id="t" rows="5" cols="60"></textarea><br>
<button onclick="f(1)">Base64 编码</button> <button onclick="f(2)">Base64 解码</button>
<button onclick="f(3)">URL 编码</button> <button onclick="f(4)">URL 解码</button><div id="out"></div>
<script>function f(k){var t=document.getElementById('t').value,o=document.getElementById('out');try{
if(k==1)o.textContent=btoa(unescape(encodeURIComponent(t)));if(k==2)o.textContent=decodeURIComponent(escape(atob(t)));
if(k==3)o.textContent=encodeURIComponent(t);if(k==4)o.textContent=decodeURIComponent(t);}catch(x){o.textContent='无法转换';}}</script>)JS"},
        {24, R"JS(<input id="v" size="10" value="1"><select id="u"><option value="1">秒</option>
<option value="60">分钟</option><option value="3600" selected>小时</option><option value="86400">天</option></select>
<button onclick="c()">换算</button><div id="out"></div><script>function c(){var s=parseFloat(
document.getElementById('v').value)*parseFloat(document.getElementById('u').value);
document.getElementById('out').textContent=isNaN(s)?'请输入数字':(s+' 秒 = '+s/60+' 分钟 = '+s/3600+' 小时 = '+s/86400+' 天');}</script>)JS"},
        {28,
         R"JS(<p>摄氏度：</p><input id="c" size="8"><button onclick="f()">换算</button><div id="out"></div>
<script>function f(){var c=parseFloat(document.getElementById('c').value);document.getElementById('out')
.textContent=isNaN(c)?'请输入数字':(c+' °C = '+(c*9/5+32).toFixed(2)+' °F = '+(c+273.15).toFixed(2)+' K');}</script>)JS"},
        {34,
         R"JS(<p>月税前工资（元）：</p><input id="w" size="10"><p>五险一金（元）：</p><input id="s" size="10" value="0">
<button onclick="t()">计算</button><div id="out"></div><script>function t(){var w=parseFloat(document.getElementById('w').value),
s=parseFloat(document.getElementById('s').value)||0;if(isNaN(w)){return;}var x=Math.max(0,w-s-5000),
b=[[3000,.03,0],[12000,.1,210],[25000,.2,1410],[35000,.25,2660],[55000,.3,4410],[80000,.35,7160],[1e18,.45,15160]],tax=0;
for(var i=0;i<b.length;i++){if(x<=b[i][0]){tax=x*b[i][1]-b[i][2];break;}}tax=Math.max(0,tax);
document.getElementById('out').textContent='应纳个税 '+tax.toFixed(2)+' 元，税后 '+(w-s-tax).toFixed(2)+' 元';}</script>)JS"},
        {40,
         R"JS(<input id="a" type="date"> 至 <input id="b" type="date"><button onclick="d()">计算</button>
<div id="out"></div><script>function d(){var a=new Date(document.getElementById('a').value),
b=new Date(document.getElementById('b').value),n=Math.round((b-a)/86400000);
document.getElementById('out').textContent=isNaN(n)?'请选择日期':('相差 '+Math.abs(n)+' 天');}</script>)JS"},
        {42,
         R"JS(<p>金额（元）：</p><input id="n" size="16"><button onclick="f()">转换</button><div id="out"></div>
<script>function f(){var v=document.getElementById('n').value.trim(),o=document.getElementById('out');
if(!/^\d{1,12}(\.\d{1,2})?$/.test(v)){o.textContent='请输入正确金额';return;}var d='零壹贰叁肆伍陆柒捌玖',
u=['','拾','佰','仟'],g=['','万','亿'],p=v.split('.'),i=p[0].replace(/^0+/,''),s='';
for(var k=0;k<i.length;k++){var n=+i[i.length-1-k],pos=k%4;if(pos==0)s=g[k/4]+s;if(n)s=d[n]+u[pos]+s;
else if(s&&s[0]!='零'&&pos)s='零'+s;}s=(s.replace(/零+(万|亿)/g,'$1').replace(/零+$/,'')||'零')+'元';
var f=(p[1]||'')+'00';s+=(+f[0]?d[+f[0]]+'角':'')+(+f[1]?d[+f[1]]+'分':'');if(!+f[0]&&!+f[1])s+='整';o.textContent=s;}</script>)JS"},
        {46,
         R"JS(<p>时间戳（秒）：</p><input id="t" size="14"><button onclick="a()">转为时间</button>
<p>时间（如 2024-03-05 08:07:09）：</p><input id="d" size="20"><button onclick="b()">转为时间戳</button>
<div id="out"></div><script>var o=document.getElementById('out');document.getElementById('t').value=
Math.floor(Date.now()/1000);function a(){var t=parseInt(document.getElementById('t').value);
o.textContent=isNaN(t)?'请输入数字':new Date(t*1000).toLocaleString('zh-CN');}function b(){var t=Date.parse(
document.getElementById('d').value.replace(' ','T'));o.textContent=isNaN(t)?'时间格式有误':Math.floor(t/1000);}</script>)JS"},
        {47, R"JS(<input id="p" type="password" size="24" oninput="c()"><div id="out"></div>
<script>function c(){var p=document.getElementById('p').value,s=0;if(p.length>=8)s++;if(p.length>=12)s++;
if(/[a-z]/.test(p)&&/[A-Z]/.test(p))s++;if(/\d/.test(p))s++;if(/[^A-Za-z0-9]/.test(p))s++;
document.getElementById('out').textContent='密码强度：'+['很弱','弱','一般','较强','强','很强'][s];}</script>)JS"},
        {48,
         R"JS(<p>长度：</p><input id="l" size="4" value="12"><button onclick="g()">生成</button><div id="out"></div>
<script>function g(){var n=Math.min(64,Math.max(4,parseInt(document.getElementById('l').value)||12)),
c='ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789',a=new Uint32Array(n),s='';
crypto.getRandomValues(a);for(var i=0;i<n;i++)s+=c[a[i]%c.length];document.getElementById('out').textContent=s;}</script>)JS"},
        {50,
         R"JS(<p>父亲身高（厘米）：</p><input id="f" size="6"><p>母亲身高（厘米）：</p><input id="m" size="6">
<select id="s"><option value="1">男孩</option><option value="0">女孩</option></select><button onclick="h()">计算</button>
<div id="out"></div><script>function h(){var f=parseFloat(document.getElementById('f').value),
m=parseFloat(document.getElementById('m').value),b=document.getElementById('s').value=='1';
if(isNaN(f)||isNaN(m))return;var v=b?(f+m+13)/2:(f+m-13)/2;document.getElementById('out').textContent=
'预计成年身高约 '+v.toFixed(1)+' 厘米（±6厘米）';}</script>)JS"},
    };
    // The map is built once, on the first call, and later calls share it through the returned
    // reference.
    return tools;
}

}  // namespace

// A name's position in this list is its tool number, so inserting or reordering names renumbers
// the pages and changes which names the WorkingTools bodies attach to.
const std::vector<std::string_view>& ToolNames() {
    static const std::vector<std::string_view> names = {
        "二维码生成器", "银行卡号查询",       "手机号码查询", "IP地址定位",       "身份证查询",
        "快递查询",     "电费查询",           "油费查询",     "车牌号查询",       "车辆违章查询",
        "车辆限行查询", "实时路况查询",       "列车查询",     "火车票订购",       "大学查询",
        "常用电话",     "网速测试查询",       "机场编码查询", "中国电子地图查询", "QQ在线/隐身查询",
        "在线翻译",     "科学计算器",         "万能编解码",   "时间换算",         "英文名直译",
        "国际天气查询", "国内天气查询",       "温度换算器",   "中华字典库",       "中华成语库",
        "世界时差查询", "汇率查询",           "股票查询",     "个税计算",         "台湾邮编查询",
        "国内邮编查询", "人民币存款利率查询", "世界地区查询", "国内长途区号",     "日期差查询",
        "亲属关系计算", "数字大写转换",       "域名证书生成", "网站速度测试",     "MD5加解密",
        "时间戳转换",   "密码强度检测",       "密码生成器",   "笔画数查询",       "身高计算器",
        "民间偏方大全", "中草药名方大全",     "中草药大全",   "中草药验方",       "中医名词词典",
        "中华草本",
    };
    return names;
}

std::optional<std::string> ToolPage(std::size_t number) {
    const auto& names = ToolNames();
    // Numbers run from 1 to the catalogue size, 56. Both 0 and 57 give none, which the route turns
    // into a 404.
    if (number < 1 || number > names.size()) {
        return std::nullopt;
    }
    const std::string_view name = names[number - 1];
    const auto& tools = WorkingTools();
    const auto found = tools.find(number);
    if (found != tools.end()) {
        // A number with a working body gets that body. Number 2 (银行卡号查询), for one, has none and
        // gets the notice that the demonstration connects to no outside network.
        return Page(name, found->second);
    }
    return Page(name,
                "<p>该工具的数据来自外部查询网站，本演示环境不连接外部网络，只提供此页面。</p>");
}

// Links each name to /tools/N.html, with N one more than its index, the same numbering that
// ToolPage reads back.
std::string ToolIndexPage() {
    std::string list = "<ol>";
    const auto& names = ToolNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        list += "<li><a href=\"/tools/" + std::to_string(i + 1) + ".html\">" +
                std::string(names[i]) + "</a></li>";
    }
    list += "</ol>";
    return Page("便民工具", list);
}

// Only zcxy (the registration agreement) and zzfw (the value-added service agreement) exist; any
// other name gives none.
std::optional<std::string> AgreementPage(std::string_view name) {
    if (name == "zcxy") {
        return Page(
            "Velmora 用户注册协议",
            "<p>一、用户注册时应如实填写姓名与手机号码。账户余额仅能提现至与注册姓名一致的本人"
            "银行卡。</p><p>二、用户应妥善保管登录密码与支付密码，因密码泄露造成的损失由用户"
            "自行承担。</p><p>三、用户不得利用本系统从事任何违法活动，不得将查询结果用于"
            "其他用途。</p><p>四、本协议自用户点击注册之时起生效。</p>");
    }
    if (name == "zzfw") {
        return Page(
            "Velmora 增值服务协议",
            "<p>一、增值服务按所开通的级别收费，费用自账户资金中扣除，开通后立即生效。</p>"
            "<p>二、升级服务级别时只需支付两级别之间的差价。</p><p>三、企业级别用户享有商城、"
            "Wap商城与应用的架设服务，架设完成后在“我的特权”中显示地址。</p>"
            "<p>四、已开通的服务不退还费用，任务奖励按任务规则发放。</p>");
    }
    return std::nullopt;
}

// Links the tools index, both agreements and the ID-card page, and lists the query routes of the
// other outside services as text, with &amp; written for their ampersands.
std::string OutsideFrontPage() {
    return Page("Velmora 外部服务（演示）",
                "<ul><li><a href=\"/tools/\">便民工具</a></li>"
                "<li><a href=\"/xieyi/zcxy.html\">用户注册协议</a></li>"
                "<li><a href=\"/xieyi/zzfw.html\">增值服务协议</a></li>"
                "<li><a href=\"/idsearch/index.asp\">身份证号码查询</a></li>"
                "<li>手机号码归属地：/mobinfo.do?mobilenum=号码</li>"
                "<li>QQ昵称：/fcg-bin/cgi_get_portrait.fcg?uins=QQ号</li>"
                "<li>二维码：/share/qrcode?w=300&amp;h=300&amp;url=内容</li></ul>");
}

}  // namespace velmora::service
