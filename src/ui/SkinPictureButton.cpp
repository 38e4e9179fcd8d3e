#include "ui/SkinPictureButton.h"

#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QPainter>
#include <algorithm>

#include "ui/Artwork.h"
#include "ui/ButtonArt.h"
#include "ui/ButtonFace.h"
#include "ui/ProgramFiles.h"
#include "ui/SkinFont.h"

namespace velmora {

namespace {

const QString kNormalFile = QStringLiteral("btn_highlight1.png");
const QString kHotFile = QStringLiteral("btn_highlight.png");
const QString kPressedFile = QStringLiteral("btn_down.png");

// A state image beside the program, for screens of twice the pixels, is the file's name with
// "@2x" before its suffix.
QString DoubleFile(const QString& path) {
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? path + QStringLiteral("@2x")
                   : path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
}

// A file's picture, decoded once, marked with the ratio it was made for and shared (a painter on
// a copy detaches it first); null when it is missing or unreadable.
QImage ReadOnce(const QString& path, qreal ratio) {
    static QMutex mutex;
    static QHash<QString, QImage> read;
    const QMutexLocker lock(&mutex);
    auto found = read.constFind(path);
    if (found == read.constEnd()) {
        QImageReader reader(path);
        QImage image = reader.read();
        image.setDevicePixelRatio(ratio);
        found = read.insert(path, image);
    }
    return *found;
}

// Every picture button shows the same few state images: each file is decoded once and its
// pixels shared by every button. A device pixel ratio above 1 shows the file of twice the pixels
// when there is one, else the file itself; a missing or unreadable file, the toolkit's own
// picture at that ratio.
QImage ReadImageOr(const QString& path, ButtonArt fallback) {
    return SharedPicture(QStringLiteral("button-file:") + path, InitialRatio(),
                         [path, fallback](qreal ratio) {
                             if (ratio > 1.0) {
                                 const QImage doubled = ReadOnce(DoubleFile(path), 2.0);
                                 if (!doubled.isNull()) {
                                     return doubled;
                                 }
                             }
                             const QImage image = ReadOnce(path, 1.0);
                             if (!image.isNull()) {
                                 return image;
                             }
                             return DrawButtonArt(fallback, ratio);
                         });
}

// The edges of a nine-slice's rectangles along one axis, in the source's pixels and in the
// target's. The borders are logical: the source has them at its own ratio (clamped to it), the
// target at `scale`, kept at their size unless the target is too small for them, then shrunk in
// proportion.
struct Slices {
    int source[4];
    int target[4];
};

Slices SliceAxis(int sourceLength, qreal own, int borderFirst, int borderLast, int targetStart,
                 int targetLength, qreal scale) {
    const int first = std::clamp(qRound(borderFirst * own), 0, sourceLength);
    const int last = std::clamp(qRound(borderLast * own), 0, sourceLength - first);
    int keptFirst = qRound(first / own * scale);
    int keptLast = qRound(last / own * scale);
    if (keptFirst + keptLast > targetLength) {
        const double shrink = static_cast<double>(targetLength) / (keptFirst + keptLast);
        keptFirst = static_cast<int>(keptFirst * shrink);
        keptLast = static_cast<int>(keptLast * shrink);
    }
    return {{0, first, sourceLength - last, sourceLength},
            {targetStart, targetStart + keptFirst, targetStart + targetLength - keptLast,
             targetStart + targetLength}};
}

void DrawSlices(QPainter& painter, const QImage& source, const Slices& x, const Slices& y,
                const QTransform& toTarget) {
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const QRect src(x.source[col], y.source[row], x.source[col + 1] - x.source[col],
                            y.source[row + 1] - y.source[row]);
            const QRect dst(x.target[col], y.target[row], x.target[col + 1] - x.target[col],
                            y.target[row + 1] - y.target[row]);
            if (!src.isEmpty() && !dst.isEmpty()) {
                painter.drawImage(toTarget.mapRect(QRectF(dst)), source, QRectF(src));
            }
        }
    }
}

}  // namespace

void DrawStateImage(QPainter& painter, const QRect& target, const QImage& image, int mode,
                    const QMargins& borders) {
    if (image.isNull() || target.isEmpty()) {
        return;
    }
    const QImage source = PictureForRatio(image, PaintRatio(painter));
    if (mode != ImageMode::NineSlice) {
        DrawPicture(painter, target, source);
        return;
    }
    const qreal own = source.devicePixelRatio();
    const QTransform toDevice = painter.deviceTransform();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (toDevice.type() > QTransform::TxScale || toDevice.m11() <= 0 || toDevice.m22() <= 0) {
        // Turned or mirrored: no device pixels to keep to; the slices laid out in logical units.
        DrawSlices(painter, source,
                   SliceAxis(source.width(), own, borders.left(), borders.right(), target.left(),
                             target.width(), 1.0),
                   SliceAxis(source.height(), own, borders.top(), borders.bottom(), target.top(),
                             target.height(), 1.0),
                   QTransform());
        painter.restore();
        return;
    }
    // The slices are cut in device pixels: each edge between two slices lies on a whole device
    // pixel, so that at a fractional ratio no pixel is shared by two slices (a seam, lighter where
    // each covers part of it) and the stretched middle meets the borders without a blended row or
    // column. Antialiasing would only blend the edges.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRectF onDevice = toDevice.mapRect(QRectF(target));
    const QPoint start(qRound(onDevice.left()), qRound(onDevice.top()));
    const QPoint end(qRound(onDevice.right()), qRound(onDevice.bottom()));
    DrawSlices(painter, source,
               SliceAxis(source.width(), own, borders.left(), borders.right(), start.x(),
                         end.x() - start.x(), toDevice.m11()),
               SliceAxis(source.height(), own, borders.top(), borders.bottom(), start.y(),
                         end.y() - start.y(), toDevice.m22()),
               toDevice.inverted());
    painter.restore();
}

SkinPictureButton::SkinPictureButton(QWidget* parent, const QRect& geometry, const QString& caption,
                                     const PictureButtonStyle& style)
    : SkinControl(parent, geometry), style_(style) {
    SkinControl::setTextColour(style.captionColour);
    SkinControl::setText(caption);
    setHandCursor(style.handCursor);
    setKeyboardFocusable(true);
}

void SkinPictureButton::setStateImages(const QImage& normal, const QImage& hot,
                                       const QImage& pressed, int mode, const QMargins& borders) {
    style_.normal = normal;
    style_.hot = hot;
    style_.pressed = pressed;
    style_.mode = mode;
    style_.borders = borders;
    update();
}

void SkinPictureButton::setDisabledImage(const QImage& disabled) {
    style_.disabled = disabled;
    update();
}

void SkinPictureButton::setIconLayout(int layout) {
    style_.iconLayout = layout;
    update();
}

void SkinPictureButton::setTextColour(const QColor& colour) {
    style_.captionColour = colour;
    SkinControl::setTextColour(colour);
}

void SkinPictureButton::setFontFace(const QString& fontName, int size) {
    style_.fontFamily = fontName;
    style_.pixelSize = size;
    update();
}

void SkinPictureButton::setTextEffect(TextEffect effect) {
    style_.effect = effect;
    update();
}

QImage SkinPictureButton::currentImage() const {
    const QImage normal =
        style_.normal.isNull() ? SharedButtonArt(ButtonArt::Normal) : style_.normal;
    const QImage hot = style_.hot.isNull() ? normal : style_.hot;
    const QImage pressed = style_.pressed.isNull() ? hot : style_.pressed;
    if (!isEnabled()) {
        return style_.disabled.isNull() ? normal : style_.disabled;
    }
    if (isPressed()) {
        return pressed;
    }
    // The focus shows as the hot look too, under the ring.
    return isHot() || showsFocusRing() ? hot : normal;
}

ButtonStateImages SkinPictureButton::LoadButtonStateImages() {
    return {ReadImageOr(ProgramFile(kNormalFile), ButtonArt::Normal),
            ReadImageOr(ProgramFile(kHotFile), ButtonArt::Hot),
            ReadImageOr(ProgramFile(kPressedFile), ButtonArt::Pressed)};
}

ButtonStateImages SkinPictureButton::LoadButtonStateImages(const QDir& directory) {
    return {ReadImageOr(directory.filePath(kNormalFile), ButtonArt::Normal),
            ReadImageOr(directory.filePath(kHotFile), ButtonArt::Hot),
            ReadImageOr(directory.filePath(kPressedFile), ButtonArt::Pressed)};
}

void SkinPictureButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The pictures held are those of the ratio painted at, so that the next paint finds them.
    const qreal ratio = PaintRatio(p);
    for (QImage* held : {&style_.normal, &style_.hot, &style_.pressed, &style_.disabled}) {
        FollowRatio(*held, ratio);
    }
    followRatio(ratio);
    const bool fadeDisabled = !isEnabled() && style_.disabled.isNull();
    if (fadeDisabled) {
        p.setOpacity(0.55);
    }
    DrawStateImage(p, rect(), currentImage(), style_.mode, style_.borders);

    ButtonFace face;
    face.icon = icon();
    face.caption = text();
    face.font = SkinFont(style_.fontFamily, style_.pixelSize, style_.bold);
    face.colour = style_.captionColour;
    face.effect = style_.effect;
    face.haloColour = style_.haloColour;
    face.iconLayout = style_.iconLayout;
    QRect inner = rect();
    if (isPressed()) {
        inner.translate(0, 1);  // the caption sinks a little while pressed
    }
    DrawButtonFace(p, inner, face);
}

}  // namespace velmora
