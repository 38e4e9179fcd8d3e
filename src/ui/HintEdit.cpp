#include "ui/HintEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

#include "ui/EditContextMenu.h"
#include "ui/Palette.h"
#include "ui/SkinFont.h"

namespace velmora {

HintEdit::HintEdit(QWidget* parent, const QRect& geometry, const QString& hint, bool masked,
                   const EditStyle& style)
    : QLineEdit(parent), hint_(hint), masked_(masked), style_(style) {
    setGeometry(geometry);
    setFrame(false);
    setTextMargins(6, 0, 6, 0);
    setFont(SkinFont(style_.fontFamily, style_.pixelSize));
    setAccessibleName(hint_);  // the hint is what the box is for
    InstallEditContextMenu(this);
    showHint();
    show();
}

QString HintEdit::value() const {
    return hintShown_ ? QString() : text();
}

bool HintEdit::isEmptyOrHint() const {
    return hintShown_ || text().isEmpty() || text() == hint_;
}

void HintEdit::setValue(const QString& value) {
    if (value.isEmpty() && !hasFocus()) {
        showHint();
    } else {
        startTyping(value);
    }
}

void HintEdit::clearToHint() {
    setValue(QString());
}

void HintEdit::beginTyping() {
    if (hintShown_) {
        startTyping(QString());
    }
}

void HintEdit::setHint(const QString& hint) {
    hint_ = hint;
    setAccessibleName(hint_);
    if (hintShown_) {
        showHint();
    }
}

void HintEdit::setMasked(bool masked) {
    masked_ = masked;
    applyLook();
}

void HintEdit::setFrameColours(const QColor& normal, const QColor& focused) {
    style_.frame = normal;
    style_.focusedFrame = focused;
    update();
}

void HintEdit::setMaxLength(int length) {
    maxLength_ = length;
    if (!hintShown_) {
        QLineEdit::setMaxLength(length);
    }
}

void HintEdit::showHint() {
    hintShown_ = true;
    QLineEdit::setMaxLength(32767);
    setText(hint_);
    applyLook();
}

void HintEdit::startTyping(const QString& text) {
    hintShown_ = false;
    QLineEdit::setMaxLength(maxLength_);
    setText(text);
    applyLook();
}

void HintEdit::applyLook() {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, hintShown_ ? style_.hintColour : style_.typingColour);
    // The box paints its own fill and frame.
    palette.setColor(QPalette::Base, Qt::transparent);
    setPalette(palette);
    setEchoMode(masked_ && !hintShown_ ? QLineEdit::Password : QLineEdit::Normal);
    update();
}

void HintEdit::focusInEvent(QFocusEvent* event) {
    // A context menu taking the focus for a moment is not the user leaving or entering the box.
    if (event->reason() != Qt::PopupFocusReason && (hintShown_ || text() == hint_)) {
        startTyping(QString());
    }
    QLineEdit::focusInEvent(event);
    update();
}

void HintEdit::keyPressEvent(QKeyEvent* event) {
    // Typing can reach a box that never saw its focus arrive (a window activated under it): the
    // first character starts the user's own text, so it never joins the hint, and a password
    // box masks it from the first key.
    if (hintShown_ && !event->text().isEmpty() && event->text().at(0).isPrint()) {
        startTyping(QString());
    }
    QLineEdit::keyPressEvent(event);
}

void HintEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason && text().isEmpty()) {
        showHint();
    }
    update();
}

void HintEdit::paintEvent(QPaintEvent* event) {
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor frame =
            hasFocus() && style_.focusedFrame.isValid() ? style_.focusedFrame : style_.frame;
        p.setPen(frame.isValid() ? QPen(frame, 1.0) : QPen(Qt::NoPen));
        QColor fill = style_.fill;
        if (!isEnabled()) {
            fill = Palette::LockedFill;
        }
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), style_.radius,
                          style_.radius);
    }
    QLineEdit::paintEvent(event);
}

}  // namespace velmora
