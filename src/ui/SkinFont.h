#pragma once

#include <QFont>
#include <QString>

namespace velmora {

// The font of a skin control: the named face ("微软雅黑", "宋体", mapped to installed faces by
// the client's font substitutions) or, for an empty name, the client's default face, at a size
// in pixels.
QFont SkinFont(const QString& family, int pixelSize, bool bold = false);

}  // namespace velmora
