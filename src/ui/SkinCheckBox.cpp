#include "ui/SkinCheckBox.h"

#include <QCheckBox>

#include <QKeyEvent>
#include <QPainter>

#include "ui/KeyboardFocus.h"
#include "ui/SkinFont.h"

namespace velmora {

namespace {

// The standard check box with the skin's focus ring over it, acting on Enter as on Space.
class RingCheckBox final : public QCheckBox {
public:
    RingCheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        QCheckBox::paintEvent(event);
        if (hasFocus()) {
            QPainter painter(this);
            DrawFocusRing(painter, rect(), QColor(0, 136, 255));
        }
    }
    void keyPressEvent(QKeyEvent* event) override {
        const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && !event->isAutoRepeat() &&
            (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
            click();
            event->accept();
            return;
        }
        QCheckBox::keyPressEvent(event);
    }
};

}  // namespace

SkinCheckBox::SkinCheckBox(QWidget* parent, const QRect& geometry, const QString& caption,
                           const QColor& colour, const QString& fontName, int size)
    : SkinControl(parent, geometry), box_(new RingCheckBox(caption, this)) {
    box_->setGeometry(rect());
    box_->setFont(SkinFont(fontName, size));
    box_->setCursor(Qt::PointingHandCursor);
    setFocusProxy(box_);
    setTextColour(colour);
    connect(box_, &QCheckBox::clicked, this, [this] { deliverClick(); });
    connect(box_, &QCheckBox::toggled, this, &SkinCheckBox::toggled);
}

bool SkinCheckBox::isChecked() const {
    return box_->isChecked();
}

void SkinCheckBox::setChecked(bool checked) {
    box_->setChecked(checked);
}

void SkinCheckBox::setText(const QString& text) {
    box_->setText(text);
}

QString SkinCheckBox::text() const {
    return box_->text();
}

void SkinCheckBox::setTextColour(const QColor& colour) {
    SkinControl::setTextColour(colour);
    QPalette palette = box_->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Highlight, QColor(0, 136, 255));
    palette.setColor(QPalette::Text, QColor(0, 136, 255));  // the tick
    box_->setPalette(palette);
}

void SkinCheckBox::resizeEvent(QResizeEvent* event) {
    box_->setGeometry(rect());
    SkinControl::resizeEvent(event);
}

}  // namespace velmora
