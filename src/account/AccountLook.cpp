#include "account/AccountLook.h"

namespace velmora {

PictureButtonStyle AccountButtonStyle() {
    PictureButtonStyle style = PictureButtonStyle::Primary();
    style.hot = style.normal;
    style.pressed = style.normal;
    style.captionColour = QColor(255, 255, 255);
    style.fontFamily = QStringLiteral("微软雅黑");
    style.pixelSize = 13;
    style.effect = TextEffect::None;
    style.handCursor = true;
    return style;
}

}  // namespace velmora
