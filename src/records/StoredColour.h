#pragma once

#include <QColor>

namespace velmora {

// A colour as the colours file keeps it (red in the low byte, green, then blue; see
// GridColours.h) and back.
QColor ColourFromStored(quint32 value);
quint32 StoredFromColour(const QColor& colour);

}  // namespace velmora
