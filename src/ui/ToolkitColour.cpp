/*
 * Unpacks red from the low byte, green from the next and blue from the third into a QRgb whose
 * alpha never exceeds 254.
 */
#include "ui/ToolkitColour.h"

#include <algorithm>

namespace velmora {

QRgb ToolkitColour(quint32 colour, int alpha) {
    const int red = static_cast<int>(colour & 0xFFu);
    const int green = static_cast<int>((colour >> 8) & 0xFFu);
    const int blue = static_cast<int>((colour >> 16) & 0xFFu);
    const int a = (alpha < 0 || alpha >= 255) ? 254 : alpha;
    return qRgba(red, green, blue, std::clamp(a, 0, 254));
}

}  // namespace velmora
