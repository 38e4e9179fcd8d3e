/*
 * Paints the skinned dialog push button itself and leaves focus, default and mnemonic handling to
 * QPushButton. The Look chosen at construction selects either the rounded caption button, coloured
 * from its copy of DialogButtonStyle, or the close-box cross.
 */
#include "ui/SkinDialogButton.h"

#include <QFontMetrics>
#include <QPainter>

#include "ui/Palette.h"
#include "ui/SkinFont.h"

namespace velmora {

SkinDialogButton::SkinDialogButton(const QString& caption, QWidget* parent,
                                   const DialogButtonStyle& style, Look look)
    : QPushButton(caption, parent), style_(style), look_(look) {
    setFont(SkinFont(style_.fontFamily, style_.pixelSize));
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    if (look_ == Look::CloseBox) {
        // The close box is reached by Escape, not by Tab.
        setFocusPolicy(Qt::NoFocus);
        setAutoDefault(false);
    } else {
        // autoDefault makes the focused button the one Enter presses, which is why paintEvent
        // treats focus as primary.
        setAutoDefault(true);
    }
}

QSize SkinDialogButton::sizeHint() const {
    if (look_ == Look::CloseBox) {
        return {30, 30};
    }
    const QFontMetrics metrics(font());
    QString shown = text();
    // Mnemonic ampersands are not drawn, so they are removed before measuring. For example, "&OK"
    // is measured as "OK", and any caption narrower than 52 pixels gets the 80-pixel minimum (52
    // plus 28 of padding).
    shown.remove(QLatin1Char('&'));
    return {std::max(80, metrics.horizontalAdvance(shown) + 28), 30};
}

void SkinDialogButton::paintCloseBox(QPainter& p) {
    if (underMouse() || isDown()) {
        p.setPen(Qt::NoPen);
        p.setBrush(isDown() ? Palette::ClosePressed : Palette::CloseHot);
        // The hot plate is inset by 2 pixels inside the 30 by 30 box, and the cross turns white
        // only over the plate.
        p.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 3, 3);
    }
    const QPointF c = QRectF(rect()).center();
    const qreal arm = 5.0;
    const bool plate = underMouse() || isDown();
    p.setPen(QPen(plate ? Palette::OnAccent : style_.cross, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-arm, -arm), c + QPointF(arm, arm));
    p.drawLine(c + QPointF(-arm, arm), c + QPointF(arm, -arm));
}

void SkinDialogButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (look_ == Look::CloseBox) {
        paintCloseBox(p);
        return;
    }
    const bool primary = isDefault() || hasFocus();
    const bool hot = underMouse() && isEnabled();
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill;
    QColor border;
    QColor text;
    if (primary) {
        fill = isDown() ? style_.fillPressed : (hot ? style_.fillHot : style_.fill);
        border = style_.fillPressed;
        text = style_.text;
    } else {
        // The pressed outlined button is drawn a shade darker than its hot fill rather than in a
        // colour of its own.
        fill = isDown() ? style_.plainHot.darker(104) : (hot ? style_.plainHot : style_.plainFill);
        border = hot ? style_.fill : style_.plainBorder;
        text = style_.plainText;
    }
    // The disabled colours are applied after every other state, so a disabled default button looks
    // like any other disabled button.
    if (!isEnabled()) {
        fill = Palette::LockedFill;
        border = Palette::DisabledFrame;
        text = Palette::DisabledCaption;
    }
    p.setPen(QPen(border, 1.0));
    p.setBrush(fill);
    p.drawRoundedRect(box, 3, 3);
    if (hasFocus()) {
        // The keyboard focus: a light inner ring.
        p.setPen(QPen(Palette::Faded(Palette::Surface, 150), 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(2, 2, -2, -2), 2, 2);
    }
    p.setPen(text);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, this->text());
}

}  // namespace velmora
