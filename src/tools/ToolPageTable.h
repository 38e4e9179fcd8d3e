#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace velmora {

// The entries of the tools list, in order: 56 tools and the placeholder "等待添加".
const QStringList& ToolNames();
inline const QString ToolPlaceholder = QStringLiteral("等待添加");

// The page of a tool on the tools site under `outsideUrl` ("tools/N.html", N its place in the
// list from 1); none for the placeholder or a name that is not a tool.
std::optional<QString> ToolPageAddress(const std::string& outsideUrl, const QString& name);

// The browser window's start page: the first tool's.
QString ToolStartPage(const std::string& outsideUrl);

}  // namespace velmora
