/*
 * Builds PictureButtonStyle values from stored artwork rendered at the given size. One form takes
 * three state pictures named by a base and a suffix, with no caption look. The other uses a single
 * picture for every state and sets a caption colour, font and size. Both stretch the pictures,
 * with no borders and no text effect.
 */
#include "ui/ImageButtonStyle.h"

#include "ui/Artwork.h"
#include "ui/Palette.h"

namespace velmora {

PictureButtonStyle ImageButtonStyle(const QString& base, const QSize& size) {
    PictureButtonStyle style;
    style.normal = RenderArtworkImage(base + QStringLiteral("_normal.svg"), size);
    style.hot = RenderArtworkImage(base + QStringLiteral("_hot.svg"), size);
    style.pressed = RenderArtworkImage(base + QStringLiteral("_pressed.svg"), size);
    style.mode = ImageMode::Stretch;
    // Empty borders with Stretch mean the whole picture is scaled to the button, with no
    // nine-slice edges kept.
    style.borders = {};
    style.effect = TextEffect::None;
    return style;
}

PictureButtonStyle SinglePictureButtonStyle(const QString& resource, const QSize& size,
                                            int pixelSize) {
    PictureButtonStyle style;
    style.normal = RenderArtworkImage(resource, size);
    // The hot and pressed states reuse the normal image, so the button's picture does not change
    // between states.
    style.hot = style.normal;
    style.pressed = style.normal;
    style.mode = ImageMode::Stretch;
    style.borders = {};
    style.captionColour = Palette::OnAccent;
    style.fontFamily = Palette::Face();
    style.pixelSize = pixelSize;
    style.effect = TextEffect::None;
    return style;
}

}  // namespace velmora
