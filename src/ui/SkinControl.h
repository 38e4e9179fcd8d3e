#pragma once

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

#include "ui/Palette.h"

namespace velmora {

// Base of every skin control: a widget placed at fixed pixels on its pane, shown from the start,
// that reports a click when the left button is released over the control on which it was
// pressed (and a right-button-up likewise). Clicks go to the control's own signals and to the
// SkinHost of the nearest window that has one, which is how panes dispatch them by identity.
class SkinControl : public QWidget {
    Q_OBJECT

public:
    SkinControl(QWidget* parent, const QRect& geometry);

    // Unique among the controls of the process and fixed for the control's life.
    int identity() const { return identity_; }

    virtual void setText(const QString& text);
    virtual QString text() const { return text_; }
    virtual void setTextColour(const QColor& colour);
    QColor textColour() const { return textColour_; }
    virtual void setIcon(const QPixmap& icon);
    QPixmap icon() const { return icon_; }
    void setHandCursor(bool hand);

    // Delivers a complete left click as if the user had made one (screen readers' press action).
    void activate();

    bool isHot() const { return hot_; }
    bool isPressed() const { return pressed_; }

    // Controls that act on a click take the focus by Tab (never by a click, which leaves the
    // caret where it was), show it with a ring in the skin's accent colour, and act on Space and
    // Enter as on a click.
    void setKeyboardFocusable(bool focusable);
    bool isKeyboardFocusable() const { return (focusPolicy() & Qt::TabFocus) == Qt::TabFocus; }
    void setFocusRingColour(const QColor& colour);
    QColor focusRingColour() const { return focusRing_; }
    // Whether the ring shows now.
    bool showsFocusRing() const;

signals:
    void clicked();
    void rightButtonUp();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Tab order on the screen's terms; a control disabled while it has the focus (a button
    // waiting for its answer) keeps its place and takes the focus back when enabled again.
    bool focusNextPrevChild(bool next) override;
    // Where the focus ring is drawn; the whole control unless a control keeps its edge for a
    // look of its own.
    virtual QRect focusRingRect() const { return rect(); }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

    // Takes the icon at the device pixel ratio the control paints at (see Artwork.h).
    void followRatio(qreal ratio);

    // For controls that wrap a standard widget: report its click through the host.
    void deliverClick();
    void deliverRightButtonUp();
    // Tells screen readers that the control's name changed.
    void announceNameChange();

private:
    int identity_;
    QString text_;
    QColor textColour_ = Palette::Caption;
    QPixmap icon_;
    QColor focusRing_ = Palette::Accent;
    Qt::MouseButton pressedButton_ = Qt::NoButton;
    bool spacePressed_ = false;
    bool takesFocusBack_ = false;
    bool hot_ = false;
    bool pressed_ = false;
};

}  // namespace velmora
