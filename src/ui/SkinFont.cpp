/*
 * Starts from the application font, replaces the family only when a name is given, and uses 12
 * pixels for a size of zero or less.
 */
#include "ui/SkinFont.h"

#include <QGuiApplication>

namespace velmora {

QFont SkinFont(const QString& family, int pixelSize, bool bold) {
    QFont font = QGuiApplication::font();
    if (!family.isEmpty()) {
        font.setFamilies({family});
    }
    font.setPixelSize(pixelSize > 0 ? pixelSize : 12);
    font.setBold(bold);
    return font;
}

}  // namespace velmora
