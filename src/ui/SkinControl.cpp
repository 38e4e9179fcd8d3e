/*
 * Implements the behaviour every skin control shares. Mouse, Space, Enter and accessibility
 * presses all end in deliverClick or deliverRightButtonUp, which emit the control's own signal and
 * then hand the control to the nearest SkinHost, unless InputHold is holding input. hot_,
 * pressed_, spacePressed_ and pressedButton_ carry a press across press, move, release, focus and
 * enable events, and each is reset wherever a press can be abandoned. event() paints the focus
 * ring after the control's own paint. A control disabled while holding the focus remembers to take
 * it back when it is enabled again.
 */
#include "ui/SkinControl.h"

#include <QAccessible>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <atomic>

#include "ui/Accessibility.h"
#include "ui/Artwork.h"
#include "ui/InputHold.h"
#include "ui/KeyboardFocus.h"
#include "ui/SkinHost.h"

namespace velmora {

namespace {
// fetch_add gives each new control a distinct number starting at 1, even when controls are built
// on different threads, so no control has identity 0.
std::atomic<int> nextIdentity{1};
}

SkinControl::SkinControl(QWidget* parent, const QRect& geometry)
    : QWidget(parent), identity_(nextIdentity.fetch_add(1)) {
    InstallSkinAccessibility();
    InstallKeyboardFocus();
    setAttribute(Qt::WA_Hover);
    setGeometry(geometry);
    show();
}

void SkinControl::setText(const QString& text) {
    // An unchanged text skips both the repaint and the screen-reader name-change event.
    if (text == text_) {
        return;
    }
    text_ = text;
    update();
    announceNameChange();
}

void SkinControl::setTextColour(const QColor& colour) {
    textColour_ = colour;
    update();
}

void SkinControl::setIcon(const QPixmap& icon) {
    icon_ = icon;
    update();
}

void SkinControl::followRatio(qreal ratio) {
    FollowRatio(icon_, ratio);
}

void SkinControl::setHandCursor(bool hand) {
    if (hand) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
}

void SkinControl::activate() {
    // Enter, a Space release and the screen reader's press all come through here, so a disabled
    // control ignores every one of them.
    if (isEnabled()) {
        deliverClick();
    }
}

void SkinControl::setKeyboardFocusable(bool focusable) {
    setFocusPolicy(focusable ? Qt::TabFocus : Qt::NoFocus);
}

void SkinControl::setFocusRingColour(const QColor& colour) {
    focusRing_ = colour;
    update();
}

bool SkinControl::showsFocusRing() const {
    return isKeyboardFocusable() && hasFocus() && isEnabled();
}

bool SkinControl::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // The ring goes over whatever the control painted, in the same paint event.
    if (event->type() == QEvent::Paint && showsFocusRing()) {
        QPainter painter(this);
        DrawFocusRing(painter, focusRingRect(), focusRing_);
    }
    return handled;
}

void SkinControl::keyPressEvent(QKeyEvent* event) {
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    // Keypad Enter carries KeypadModifier, which is masked out so that it counts as plain.
    // Shift+Space, Ctrl+Enter and keys on a control that takes no Tab focus fall through to
    // QWidget, so shortcuts and the window still see them.
    if (!isKeyboardFocusable() || !plain) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
        case Qt::Key_Space:
            // Pressed while the key is down, acting when it comes up, as a button does.
            if (!event->isAutoRepeat()) {
                spacePressed_ = true;
                pressed_ = true;
                update();
            }
            event->accept();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter acts on the press, unlike Space. Auto-repeats are ignored, so holding Enter
            // down clicks only once.
            if (!event->isAutoRepeat()) {
                activate();
            }
            event->accept();
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

void SkinControl::keyReleaseEvent(QKeyEvent* event) {
    // Only a Space whose press this control saw can click. A Space pressed elsewhere and released
    // here does nothing. activate comes last because the click's handlers may delete the control.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && spacePressed_) {
        spacePressed_ = false;
        pressed_ = false;
        update();
        event->accept();
        activate();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void SkinControl::focusInEvent(QFocusEvent* event) {
    update();
    QWidget::focusInEvent(event);
}

void SkinControl::focusOutEvent(QFocusEvent* event) {
    // A Space held while the focus leaves acts on nothing.
    if (spacePressed_) {
        spacePressed_ = false;
        pressed_ = false;
    }
    update();
    QWidget::focusOutEvent(event);
}

bool SkinControl::focusNextPrevChild(bool next) {
    if (!isEnabled() && window()->focusWidget() == this) {
        // Being disabled with the focus: no other control takes it meanwhile (the window keeps
        // none), so the keys find this one again once its answer is in.
        takesFocusBack_ = true;
        return false;
    }
    // MoveFocusByTab decides first; QWidget's own chain is used only when it moves nothing.
    return MoveFocusByTab(this, next) || QWidget::focusNextPrevChild(next);
}

void SkinControl::mousePressEvent(QMouseEvent* event) {
    // Only a left press shows the pressed look. A right press is remembered so that its release
    // can be matched. Every other button is accepted but otherwise ignored, so it does not reach
    // the parent.
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        pressedButton_ = event->button();
        pressed_ = event->button() == Qt::LeftButton;
        update();
    }
    event->accept();
}

void SkinControl::mouseReleaseEvent(QMouseEvent* event) {
    const Qt::MouseButton button = event->button();
    // Example: press left inside, drag out and release outside, and over is false, so there is no
    // click. Press right and release left, and matches is false. The state is reset before either
    // check, so an abandoned press never sticks.
    const bool over = rect().contains(event->position().toPoint());
    const bool matches = button == pressedButton_;
    pressedButton_ = Qt::NoButton;
    pressed_ = false;
    update();
    event->accept();
    if (!over || !matches) {
        return;
    }
    if (button == Qt::LeftButton) {
        deliverClick();
    } else if (button == Qt::RightButton) {
        deliverRightButtonUp();
    }
}

void SkinControl::mouseMoveEvent(QMouseEvent* event) {
    // The pressed look follows the pointer in and out while the button is held.
    if (pressedButton_ == Qt::LeftButton) {
        const bool over = rect().contains(event->position().toPoint());
        if (over != pressed_) {
            pressed_ = over;
            update();
        }
    }
    QWidget::mouseMoveEvent(event);
}

void SkinControl::enterEvent(QEnterEvent* event) {
    hot_ = true;
    update();
    QWidget::enterEvent(event);
}

void SkinControl::leaveEvent(QEvent* event) {
    hot_ = false;
    update();
    QWidget::leaveEvent(event);
}

void SkinControl::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        // A control disabled while pressed (a handler that disables its own button) must not
        // keep its pressed or hot look.
        hot_ = false;
        pressed_ = false;
        spacePressed_ = false;
        pressedButton_ = Qt::NoButton;
    } else if (event->type() == QEvent::EnabledChange && takesFocusBack_) {
        // The focus is taken back only if the window still has no focus widget, so focus the user
        // moved elsewhere in the meantime is left alone.
        takesFocusBack_ = false;
        if (isVisible() && window()->focusWidget() == nullptr) {
            setFocus(Qt::OtherFocusReason);
        }
    }
    QWidget::changeEvent(event);
}

void SkinControl::deliverClick() {
    // While an answer is awaited no control starts anything, however the click came about.
    if (InputHold::IsHeld()) {
        return;
    }
    // Handlers of clicked may delete the control, for instance by closing its pane. The QPointer
    // then turns null, and the host is never handed a dead control.
    QPointer<SkinControl> self(this);
    emit clicked();
    if (!self) {
        return;
    }
    if (SkinHost* host = SkinHost::nearest(this)) {
        host->dispatchClick(*this);
    }
}

void SkinControl::deliverRightButtonUp() {
    if (InputHold::IsHeld()) {
        return;
    }
    QPointer<SkinControl> self(this);
    emit rightButtonUp();
    if (!self) {
        return;
    }
    if (SkinHost* host = SkinHost::nearest(this)) {
        host->dispatchRightButtonUp(*this);
    }
}

void SkinControl::announceNameChange() {
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

}  // namespace velmora
