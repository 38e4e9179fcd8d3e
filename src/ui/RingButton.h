#pragma once

#include <QColor>
#include <QKeyEvent>
#include <QPainter>
#include <QString>

#include "ui/KeyboardFocus.h"
#include "ui/Palette.h"

namespace velmora {

// A standard check box or option button with the skin's focus ring over it, acting on Enter as
// on Space.
template <typename Button>
class RingButton final : public Button {
public:
    RingButton(const QString& caption, QWidget* parent) : Button(caption, parent) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        Button::paintEvent(event);
        if (this->hasFocus()) {
            QPainter painter(this);
            DrawFocusRing(painter, this->rect(), Palette::Accent);
        }
    }
    void keyPressEvent(QKeyEvent* event) override {
        const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && !event->isAutoRepeat() &&
            (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
            this->click();
            event->accept();
            return;
        }
        Button::keyPressEvent(event);
    }
};

}  // namespace velmora
