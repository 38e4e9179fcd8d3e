/*
 * Makes the addresses and the HTML of an account's four shop and app pages. The page name selects
 * a fixed title and text, and the account name appears in both the title and the heading.
 */
#include "site/ShopPages.h"

namespace velmora::service {

// Plain concatenation with no checks: base B/, account abc1 and page pc give B/shop/abc1/pc.html,
// which the outside site's shop route matches.
std::string ShopPageUrl(std::string_view outsideBase, std::string_view account,
                        std::string_view page) {
    return std::string(outsideBase) + "shop/" + std::string(account) + "/" + std::string(page) +
           ".html";
}

std::optional<std::string> ShopPage(std::string_view account, std::string_view page) {
    std::string title;
    std::string body;
    if (page == "pc") {
        title = "独立PC商城";
        body = "欢迎光临本店：话费、流量、油卡、腾讯业务，一站充值。";
    } else if (page == "wap") {
        title = "独立Wap手机商城";
        body = "请在手机浏览器中访问本页，随时随地充值缴费。";
    } else if (page == "android") {
        title = "安卓APP应用下载";
        body = "本店的安卓应用：请在安卓设备中打开本页下载并安装。";
    } else if (page == "ios") {
        title = "IOS app应用下载";
        body = "本店的IOS应用：请在IOS设备中打开本页下载并安装。";
    } else {
        // Any other page name gives none before any HTML is built.
        return std::nullopt;
    }
    // The account name is lower-case letters and digits (the outside site's route allows no
    // other), so it needs no escaping.
    const std::string name(account);
    return "<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>" + name +
           " - " + title + "</title></head>\n<body><h1>" + name + " 的" + title + "</h1><p>" +
           body + "</p></body></html>\n";
}

}  // namespace velmora::service
