#pragma once

#include <QSize>
#include <QString>

#include "ui/SkinStyle.h"

namespace velmora {

// The look of a button drawn wholly by its pictures (caption included): the normal, hot and
// pressed pictures stored as `base` + "_normal.svg", "_hot.svg" and "_pressed.svg", drawn at the
// button's size, with no caption of its own.
PictureButtonStyle ImageButtonStyle(const QString& base, const QSize& size);

// A button over one stored picture for every state, stretched to the button, with a white
// caption in "微软雅黑" at `pixelSize`.
PictureButtonStyle SinglePictureButtonStyle(const QString& resource, const QSize& size,
                                            int pixelSize);

}  // namespace velmora
