/*
 * Accepts a number only as 11 ASCII digits whose three-digit prefix is listed in kPrefixes, and
 * that row gives the carrier. MobileNumberAnswer builds on MobileCarrier: it adds a region picked
 * from digits four to seven, and answers kUnsupported whenever the carrier lookup fails.
 */
#include "rules/MobileNumberInfo.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace velmora::service {
namespace {

constexpr std::string_view kUnsupported = "暂时不支持此类号码";

// The number blocks the three carriers hold (first three digits).
constexpr std::pair<std::string_view, std::string_view> kPrefixes[] = {
    {"134", "移动"}, {"135", "移动"}, {"136", "移动"}, {"137", "移动"}, {"138", "移动"},
    {"139", "移动"}, {"147", "移动"}, {"148", "移动"}, {"150", "移动"}, {"151", "移动"},
    {"152", "移动"}, {"157", "移动"}, {"158", "移动"}, {"159", "移动"}, {"172", "移动"},
    {"178", "移动"}, {"182", "移动"}, {"183", "移动"}, {"184", "移动"}, {"187", "移动"},
    {"188", "移动"}, {"195", "移动"}, {"197", "移动"}, {"198", "移动"}, {"130", "联通"},
    {"131", "联通"}, {"132", "联通"}, {"145", "联通"}, {"146", "联通"}, {"155", "联通"},
    {"156", "联通"}, {"166", "联通"}, {"167", "联通"}, {"171", "联通"}, {"175", "联通"},
    {"176", "联通"}, {"185", "联通"}, {"186", "联通"}, {"196", "联通"}, {"133", "电信"},
    {"149", "电信"}, {"153", "电信"}, {"162", "电信"}, {"173", "电信"}, {"174", "电信"},
    {"177", "电信"}, {"180", "电信"}, {"181", "电信"}, {"189", "电信"}, {"190", "电信"},
    {"191", "电信"}, {"193", "电信"}, {"199", "电信"},
};

constexpr std::string_view kRegions[] = {
    "北京 北京",     "上海 上海",       "天津 天津",     "重庆 重庆",   "广东 广州", "广东 深圳",
    "浙江 杭州",     "江苏 南京",       "江苏 苏州",     "四川 成都",   "湖北 武汉", "湖南 长沙",
    "山东 济南",     "山东 青岛",       "河南 郑州",     "河北 石家庄", "陕西 西安", "福建 福州",
    "福建 厦门",     "安徽 合肥",       "江西 南昌",     "辽宁 沈阳",   "辽宁 大连", "吉林 长春",
    "黑龙江 哈尔滨", "云南 昆明",       "贵州 贵阳",     "广西 南宁",   "山西 太原", "甘肃 兰州",
    "海南 海口",     "内蒙古 呼和浩特", "新疆 乌鲁木齐", "宁夏 银川",   "青海 西宁", "西藏 拉萨",
};

}  // namespace

std::optional<std::string_view> MobileCarrier(std::string_view number) {
    // Anything but exactly eleven ASCII digits, such as a leading + or spaces, gets none before
    // the prefix lookup.
    if (number.size() != 11 ||
        !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    // Linear search; the first row whose three digits begin the number wins. The view returned
    // points into this static table, so it outlives the call.
    const auto prefix =
        std::find_if(std::begin(kPrefixes), std::end(kPrefixes),
                     [&](const auto& entry) { return number.starts_with(entry.first); });
    if (prefix == std::end(kPrefixes)) {
        return std::nullopt;
    }
    return prefix->second;
}

std::string MobileNumberAnswer(std::string_view number) {
    const std::optional<std::string_view> carrier = MobileCarrier(number);
    if (!carrier) {
        return std::string(kUnsupported);
    }
    // Indexing digits 3 to 6 stays in range because a carrier means the number has 11 digits.
    // Example: 13812345678 reads 1234, and 1234 % 36 = 10 picks kRegions[10], 湖北 武汉, giving
    // 13812345678|湖北 武汉| followed by the carrier of prefix 138.
    int block = 0;
    for (std::size_t i = 3; i < 7; ++i) {
        block = block * 10 + (number[i] - '0');
    }
    return std::string(number) + "|" + std::string(kRegions[block % std::size(kRegions)]) + "|" +
           std::string(*carrier);
}

}  // namespace velmora::service
