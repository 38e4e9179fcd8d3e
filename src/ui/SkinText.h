#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include "ui/SkinStyle.h"

class QPainter;

namespace velmora {

// Draws a caption in a rectangle with the given text flags (alignment, word wrap, mnemonic),
// with its effect: a halo is the caption's own shape, blurred, in a colour that stands out
// from the caption, painted behind it.
void DrawSkinText(QPainter& painter, const QRectF& rect, int flags, const QString& text,
                  const QFont& font, const QColor& colour, TextEffect effect = TextEffect::None,
                  const QColor& haloColour = QColor());

// The halo colour used when a style leaves it open: dark behind light captions, white behind
// dark ones.
QColor DefaultHaloColour(const QColor& caption);

}  // namespace velmora
