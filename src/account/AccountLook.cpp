#include "account/AccountLook.h"

#include "ui/Palette.h"

namespace velmora {

// Builds the account-pane button from the primary style, with hover and press reusing the normal
// picture so the button never changes look.
PictureButtonStyle AccountButtonStyle() {
    PictureButtonStyle style = PictureButtonStyle::Primary();
    style.hot = style.normal;
    style.pressed = style.normal;
    style.captionColour = Palette::OnAccent;
    style.fontFamily = Palette::Face();
    style.pixelSize = 13;
    style.effect = TextEffect::None;
    style.handCursor = true;
    return style;
}

}  // namespace velmora
