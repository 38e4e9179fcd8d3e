#pragma once

#include <QByteArray>
#include <QImage>

namespace velmora {

// The side of the square avatar, in pixels.
inline constexpr int AvatarSide = 100;

// The avatar made from a chosen picture: stretched to 100 × 100 over white (a transparent
// picture would otherwise turn black in a JPEG). A null picture gives a null image.
QImage MakeAvatarPicture(const QImage& source);

// Encodes a picture as a baseline JPEG at the given quality (1 to 100) in memory, with
// libjpeg-turbo. Empty bytes when the picture is null or the encoder fails.
QByteArray EncodeJpeg(const QImage& picture, int quality);

}  // namespace velmora
