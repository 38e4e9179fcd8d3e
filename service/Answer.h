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

// Joins answer fields (UTF-8) with the field separator.
std::string JoinAnswer(const std::vector<std::string>& fields);

}  // namespace velmora::service
