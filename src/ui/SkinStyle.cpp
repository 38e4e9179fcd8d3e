#include "ui/SkinStyle.h"

#include "ui/ButtonArt.h"

namespace velmora {

PictureButtonStyle PictureButtonStyle::Sidebar(const ButtonStateImages& images) {
    PictureButtonStyle style;
    style.normal = images.normal;
    style.hot = images.hot;
    style.pressed = images.pressed;
    style.mode = ImageMode::NineSlice;
    style.borders = ButtonImageBorders;
    style.captionColour = QColor(96, 96, 96);
    style.fontFamily = QStringLiteral("微软雅黑");
    style.pixelSize = 15;
    style.effect = TextEffect::Halo;
    style.iconLayout = IconLayout::SideBySide;
    return style;
}

PictureButtonStyle PictureButtonStyle::Primary() {
    PictureButtonStyle style;
    style.normal = DrawButtonArt(ButtonArt::PrimaryNormal);
    style.hot = DrawButtonArt(ButtonArt::PrimaryHot);
    style.pressed = DrawButtonArt(ButtonArt::PrimaryPressed);
    style.mode = ImageMode::NineSlice;
    style.borders = ButtonImageBorders;
    style.captionColour = QColor(255, 255, 255);
    style.fontFamily = QStringLiteral("微软雅黑");
    style.pixelSize = 13;
    style.effect = TextEffect::None;
    return style;
}

NavButtonStyle NavButtonStyle::TopBar() {
    NavButtonStyle style;
    style.colour = QColor(255, 255, 255);
    style.selectedColour = QColor(255, 255, 255);
    style.fontFamily = QStringLiteral("微软雅黑");
    style.pixelSize = 13;
    style.effect = TextEffect::Halo;
    style.iconLayout = IconLayout::Stacked;
    style.hoverPlate = QColor(255, 255, 255, 30);
    style.selectedPlate = QColor(255, 255, 255, 52);
    style.plateBorder = QColor(255, 255, 255, 90);
    style.plateRadius = 10;
    // The accent blue would vanish on the dark band.
    style.focusRing = QColor(255, 255, 255);
    return style;
}

NavButtonStyle NavButtonStyle::SideBar() {
    NavButtonStyle style;
    style.colour = QColor(96, 96, 96);
    style.selectedColour = QColor(0, 136, 255);
    style.fontFamily = QStringLiteral("微软雅黑");
    style.pixelSize = 15;
    style.selectedPixelSize = 16;
    style.effect = TextEffect::Halo;
    style.iconLayout = IconLayout::LeftEdge;
    style.hoverPlate = QColor(0, 136, 255, 18);
    style.selectedPlate = QColor(255, 255, 255, 235);
    style.accentBar = QColor(0, 136, 255);
    style.plateRadius = 0;
    return style;
}

}  // namespace velmora
