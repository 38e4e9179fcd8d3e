/*
 * Converts between QColor and the colours file's packed number: red in the low byte, green next,
 * blue third; alpha is dropped both ways.
 */
#include "records/StoredColour.h"

namespace velmora {

QColor ColourFromStored(quint32 value) {
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

quint32 StoredFromColour(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return static_cast<quint32>(rgb.red()) | (static_cast<quint32>(rgb.green()) << 8) |
           (static_cast<quint32>(rgb.blue()) << 16);
}

}  // namespace velmora
