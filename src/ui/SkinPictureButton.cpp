#include "ui/SkinPictureButton.h"

#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QPainter>
#include <algorithm>

#include "ui/ButtonArt.h"
#include "ui/ButtonFace.h"
#include "ui/ProgramFiles.h"
#include "ui/SkinFont.h"

namespace velmora {

namespace {

const QString kNormalFile = QStringLiteral("btn_highlight1.png");
const QString kHotFile = QStringLiteral("btn_highlight.png");
const QString kPressedFile = QStringLiteral("btn_down.png");

// Every picture button shows the same few state images: each file is decoded once and its
// pixels shared by every button (a painter on a copy detaches it first).
QImage ReadImageOr(const QString& path, ButtonArt fallback) {
    static QMutex mutex;
    static QHash<QString, QImage> read;
    const QMutexLocker lock(&mutex);
    auto found = read.constFind(path);
    if (found == read.constEnd()) {
        QImageReader reader(path);
        QImage image = reader.read();
        found = read.insert(path, image.isNull() ? DrawButtonArt(fallback) : image);
    }
    return *found;
}

}  // namespace

void DrawStateImage(QPainter& painter, const QRect& target, const QImage& image, int mode,
                    const QMargins& borders) {
    if (image.isNull() || target.isEmpty()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (mode != ImageMode::NineSlice) {
        painter.drawImage(target, image);
        painter.restore();
        return;
    }
    // Source slices, clamped to the image.
    const int iw = image.width();
    const int ih = image.height();
    int sl = std::clamp(borders.left(), 0, iw);
    int sr = std::clamp(borders.right(), 0, iw - sl);
    int st = std::clamp(borders.top(), 0, ih);
    int sb = std::clamp(borders.bottom(), 0, ih - st);
    // Target slices: the borders keep their size unless the target is too small for them.
    double hx = 1.0, vy = 1.0;
    if (sl + sr > target.width()) {
        hx = static_cast<double>(target.width()) / (sl + sr);
    }
    if (st + sb > target.height()) {
        vy = static_cast<double>(target.height()) / (st + sb);
    }
    const int tl = static_cast<int>(sl * hx);
    const int tr = static_cast<int>(sr * hx);
    const int tt = static_cast<int>(st * vy);
    const int tb = static_cast<int>(sb * vy);

    const int sx[4] = {0, sl, iw - sr, iw};
    const int sy[4] = {0, st, ih - sb, ih};
    const int tx[4] = {target.left(), target.left() + tl, target.right() + 1 - tr,
                       target.right() + 1};
    const int ty[4] = {target.top(), target.top() + tt, target.bottom() + 1 - tb,
                       target.bottom() + 1};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const QRect src(sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]);
            const QRect dst(tx[col], ty[row], tx[col + 1] - tx[col], ty[row + 1] - ty[row]);
            if (!src.isEmpty() && !dst.isEmpty()) {
                painter.drawImage(dst, image, src);
            }
        }
    }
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
    const QImage normal = style_.normal.isNull() ? DrawButtonArt(ButtonArt::Normal) : style_.normal;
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
