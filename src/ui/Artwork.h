#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace velmora {

// Draws a picture stored in the program (SVG) at the given size; an empty, transparent picture
// when it cannot be read.
QPixmap RenderArtwork(const QString& resource, const QSize& size);
QImage RenderArtworkImage(const QString& resource, const QSize& size);
// The same, drawn afresh and kept nowhere: for a caller that keeps only a part of it.
QImage DrawArtworkImage(const QString& resource, const QSize& size);

// The built-in avatar of an account without a picture of its own, as PNG bytes (100 × 100).
QByteArray DefaultAvatarPng();

}  // namespace velmora
