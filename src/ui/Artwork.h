#pragma once

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>

class QLabel;
class QPainter;

namespace velmora {

// Artwork follows the device pixel ratio of what shows it. A picture is drawn at its logical
// size times a ratio and marked with that ratio (devicePixelRatio), so that a painter lays it
// over its logical size one picture pixel on one device pixel. Each picture made here remembers
// what it was drawn from: a control asks, each time it paints, for the same picture at the ratio
// of the device it paints on (PictureForRatio, FollowRatio, DrawPicture), so a window moved to a
// screen of another scale, or a scale changed, shows its artwork redrawn on the repaint Qt makes
// then. Pictures are kept once per picture, size and ratio, and shared.

// The device pixels per logical pixel of what the painter fills (a window's backing store, a
// grabbed pixmap, an image with a ratio of its own).
qreal PaintRatio(const QPainter& painter);

// The ratio a picture is drawn at before anything shows it: the primary screen's, where the
// client's windows open (1 without a screen, and off the user-interface thread). A control that
// paints it elsewhere asks for it again at that device's ratio.
qreal InitialRatio();

// A logical rectangle in device pixels at the ratio, each edge on the nearest whole pixel, so
// that rectangles sharing an edge share it in device pixels too.
QRect DeviceRect(const QRect& logical, qreal ratio);

// Draws a picture stored in the program (SVG) at the given logical size, at InitialRatio() or
// the given ratio; an empty, transparent picture when it cannot be read.
QPixmap RenderArtwork(const QString& resource, const QSize& size);
QPixmap RenderArtwork(const QString& resource, const QSize& size, qreal ratio);
QImage RenderArtworkImage(const QString& resource, const QSize& size);
QImage RenderArtworkImage(const QString& resource, const QSize& size, qreal ratio);
// The same, drawn afresh and kept nowhere: for a caller that keeps only a part of it.
QImage DrawArtworkImage(const QString& resource, const QSize& size, qreal ratio = 1.0);

// A picture of the toolkit's own that `draw` makes at any ratio, kept under `name` once per
// ratio and shared like the stored pictures (PictureForRatio draws it again for another ratio).
using PictureDrawing = std::function<QImage(qreal ratio)>;
QImage SharedPicture(const QString& name, qreal ratio, const PictureDrawing& draw);

// The same picture at another ratio: for a picture made above, the one drawn at `ratio`; any
// other picture (a photo, a user's avatar) as it is.
QImage PictureForRatio(const QImage& picture, qreal ratio);
QPixmap PictureForRatio(const QPixmap& picture, qreal ratio);
// Replaces a picture a control holds by the same picture at `ratio`; whether it changed.
bool FollowRatio(QImage& held, qreal ratio);
bool FollowRatio(QPixmap& held, qreal ratio);

// Draws a picture over the logical target at the painter's ratio. One that fits the target at
// that ratio is laid on whole device pixels, unsmoothed, one to one; any other is scaled
// smoothly to the target.
void DrawPicture(QPainter& painter, const QRectF& target, const QImage& picture);
void DrawPicture(QPainter& painter, const QRectF& target, const QPixmap& picture);

// A label showing artwork (QLabel::setPixmap) takes, before each paint, the picture at its
// window's ratio.
void FollowDeviceRatio(QLabel* label);

// The built-in avatar of an account without a picture of its own, as PNG bytes (100 × 100).
QByteArray DefaultAvatarPng();

}  // namespace velmora
