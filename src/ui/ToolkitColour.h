#pragma once

#include <QRgb>
#include <QtGlobal>

namespace velmora {

// Converts a colour kept with red in the low byte (as the settings file stores it) to ARGB:
// red and blue exchanged, the alpha on top. A missing alpha (-1) or 255 gives 254; other values
// are kept to 0..254.
QRgb ToolkitColour(quint32 colour, int alpha = -1);

}  // namespace velmora
