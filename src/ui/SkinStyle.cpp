/*
 * Builds the ready-made looks. Each factory starts from its struct's defaults and overrides only
 * the fields that differ, so the rest (disabled image, halo colour, bold and more) keep their
 * defaults.
 */
#include "ui/SkinStyle.h"

#include "ui/ButtonArt.h"

namespace velmora {

// The state images come from the caller. Any null image falls back as described in
// PictureButtonStyle.
PictureButtonStyle PictureButtonStyle::Sidebar(const ButtonStateImages& images) {
    PictureButtonStyle style;
    style.normal = images.normal;
    style.hot = images.hot;
    style.pressed = images.pressed;
    style.mode = ImageMode::NineSlice;
    style.borders = ButtonImageBorders;
    style.captionColour = Palette::Caption;
    style.fontFamily = Palette::Face();
    style.pixelSize = 15;
    style.effect = TextEffect::Halo;
    style.iconLayout = IconLayout::SideBySide;
    return style;
}

PictureButtonStyle PictureButtonStyle::Primary() {
    PictureButtonStyle style;
    // Unlike Sidebar, this look takes its three images from SharedButtonArt and needs none from
    // the caller.
    style.normal = SharedButtonArt(ButtonArt::PrimaryNormal);
    style.hot = SharedButtonArt(ButtonArt::PrimaryHot);
    style.pressed = SharedButtonArt(ButtonArt::PrimaryPressed);
    style.mode = ImageMode::NineSlice;
    style.borders = ButtonImageBorders;
    style.captionColour = Palette::OnAccent;
    style.fontFamily = Palette::Face();
    style.pixelSize = 13;
    // No halo here, unlike the other looks.
    style.effect = TextEffect::None;
    return style;
}

NavButtonStyle NavButtonStyle::TopBar() {
    NavButtonStyle style;
    style.colour = Palette::OnAccent;
    // Both colours match and selectedPixelSize stays 0, so on the top bar only the plate and its
    // outline mark the selection.
    style.selectedColour = Palette::OnAccent;
    style.fontFamily = Palette::Face();
    style.pixelSize = 13;
    style.effect = TextEffect::Halo;
    style.iconLayout = IconLayout::Stacked;
    style.hoverPlate = Palette::Faded(Palette::OnAccent, 30);
    style.selectedPlate = Palette::Faded(Palette::OnAccent, 52);
    style.plateBorder = Palette::Faded(Palette::OnAccent, 90);
    style.plateRadius = 10;
    // The accent blue would vanish on the dark band.
    style.focusRing = Palette::OnAccent;
    return style;
}

NavButtonStyle NavButtonStyle::SideBar() {
    NavButtonStyle style;
    style.colour = Palette::Caption;
    style.selectedColour = Palette::Accent;
    style.fontFamily = Palette::Face();
    style.pixelSize = 15;
    // A selected caption grows from 15 to 16 pixels and turns accent blue.
    style.selectedPixelSize = 16;
    style.effect = TextEffect::Halo;
    style.iconLayout = IconLayout::LeftEdge;
    style.hoverPlate = Palette::Faded(Palette::Accent, 18);
    style.selectedPlate = Palette::Faded(Palette::Surface, 235);
    // No plateBorder is set, so the selected plate has no outline; the 3-pixel accent bar marks it
    // instead.
    style.accentBar = Palette::Accent;
    // With a radius of 0 the plates are square, so the selected plate's corners sit flush against
    // the accent bar.
    style.plateRadius = 0;
    return style;
}

}  // namespace velmora
