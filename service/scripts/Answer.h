#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora::service {

// Answer words shared by many scripts. Refusals never contain "成功": several client operations
// take any answer containing it as a success.
inline constexpr std::string_view MalformedRequestWord = "请求格式错误";
inline constexpr std::string_view BadSignatureWord = "签名校验失败";
inline constexpr std::string_view WrongCredentialsWord = "用户名或密码错误";
inline constexpr std::string_view SuccessWord = "成功";
// A wrong user name or login password for the scripts that act for an account.
inline constexpr std::string_view LoginFailedWord = "登录失败";
// A wrong payment password (the whole answer).
inline constexpr std::string_view WrongPaymentWord = "失败";
// A kind, channel or fixed word the script does not know.
inline constexpr std::string_view UnknownKindWord = "参数错误";
// The database cannot be written or read just now (a full disk, a read-only file): nothing has
// changed, and the same request may work later.
inline constexpr std::string_view UnavailableWord = "服务暂时不可用";
// Any other failure of a handler; nothing has changed either.
inline constexpr std::string_view BusyWord = "系统繁忙,请稍后再试";

// Joins answer fields (UTF-8) with the field separator.
std::string JoinAnswer(const std::vector<std::string>& fields);

}  // namespace velmora::service
