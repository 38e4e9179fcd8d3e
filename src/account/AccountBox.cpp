/*
 * Draws an account input box: a one-pixel frame, a fill and an optional icon at the left, with a
 * HintEdit placed to the right of the icon. The edit's own frame and fill are made invisible, so
 * the widget paints them instead. The frame colour follows the edit's focus, which the widget
 * watches through an event filter. The fill colour and the icon follow the locked state.
 */
#include "account/AccountBox.h"

#include <QEvent>
#include <QPainter>

#include "ui/Artwork.h"
#include "ui/HintEdit.h"
#include "ui/Palette.h"

namespace velmora {
namespace {

constexpr int kIconSize = 18;
constexpr int kIconLeft = 9;
// The typing area starts after the icon.
constexpr int kEditLeft = kIconLeft + kIconSize + 5;

// An empty resource gives a null pixmap, and paintEvent then skips the icon.
QPixmap IconPicture(const QString& resource) {
    return resource.isEmpty() ? QPixmap() : RenderArtwork(resource, QSize(kIconSize, kIconSize));
}

}  // namespace

AccountBox::AccountBox(QWidget* parent, const QRect& frame, const QString& hint,
                       const QString& icon, bool masked, int pixelSize)
    : QWidget(parent), icon_(IconPicture(icon)) {
    setGeometry(frame);
    EditStyle style;
    // The frame around the box draws the border.
    style.frame = QColor();
    style.focusedFrame = QColor();
    style.fill = Qt::transparent;
    style.fontFamily = Palette::Face();
    style.pixelSize = pixelSize;
    // Inset 1 px from each side of the frame. For a 303×32 frame the edit sits at (32, 1) with
    // size 269×30.
    edit_ =
        new HintEdit(this, QRect(kEditLeft, 1, frame.width() - kEditLeft - 2, frame.height() - 2),
                     hint, masked, style);
    edit_->setAccessibleName(hint);
    edit_->installEventFilter(this);
    // Until setLockedIcon is called, a locked box shows its normal icon.
    lockedIcon_ = icon_;
    show();
}

void AccountBox::setLockedIcon(const QString& icon) {
    lockedIcon_ = IconPicture(icon);
    update();
}

void AccountBox::setLocked(bool locked) {
    locked_ = locked;
    edit_->setEnabled(!locked);
    update();
}

QColor AccountBox::frameColour() const {
    return edit_->hasFocus() ? FocusedFrameColour : FrameColour;
}

QColor AccountBox::fillColour() const {
    return locked_ ? LockedFill : Palette::Surface;
}

bool AccountBox::eventFilter(QObject* watched, QEvent* event) {
    // Repaints on the edit's focus changes because frameColour() reads hasFocus(). The event is
    // still passed to the base class, so it is not consumed.
    if (watched == edit_ &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void AccountBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QPen(frameColour(), 1.0));
    p.setBrush(fillColour());
    // The half-pixel inset puts the 1 px pen inside the widget's bounds.
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    const QPixmap& picture = currentIcon();
    if (!picture.isNull()) {
        // Centred vertically: a 32 px tall box puts the icon at y = (32 − 18) / 2 = 7.
        DrawPicture(p, QRectF(kIconLeft, (height() - kIconSize) / 2, kIconSize, kIconSize),
                    picture);
    }
}

}  // namespace velmora
