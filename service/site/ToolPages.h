#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::service {

// The query-tools site: one page per tool of the client's catalogue, at "tools/<n>.html" with n
// the tool's place in the catalogue (1 = "二维码生成器" ... 56 = "中华草本"), and an index at
// "tools/". Small tools work in the page itself; the others show their title and a note.
const std::vector<std::string_view>& ToolNames();
std::optional<std::string> ToolPage(std::size_t number);
std::string ToolIndexPage();

// The service's agreement pages: "zcxy" (registration) and "zzfw" (value-added services).
std::optional<std::string> AgreementPage(std::string_view name);

// The site's front page, linking everything the outside port serves.
std::string OutsideFrontPage();

}  // namespace velmora::service
