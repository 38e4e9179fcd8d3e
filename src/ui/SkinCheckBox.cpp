/*
 * Wraps a focus-ringed standard check box as a child that fills the whole control. The wrapper
 * forwards focus, text and checked state to the child, re-emits its toggled signal and routes its
 * clicks through the host. setTextColour keeps the base class's colour and the child's palette in
 * step.
 */
#include "ui/SkinCheckBox.h"

#include <QCheckBox>

#include "ui/Palette.h"
#include "ui/RingButton.h"
#include "ui/SkinFont.h"

namespace velmora {

SkinCheckBox::SkinCheckBox(QWidget* parent, const QRect& geometry, const QString& caption,
                           const QColor& colour, const QString& fontName, int size)
    : SkinControl(parent, geometry), box_(new RingButton<QCheckBox>(caption, this)) {
    box_->setGeometry(rect());
    box_->setFont(SkinFont(fontName, size));
    box_->setCursor(Qt::PointingHandCursor);
    setFocusProxy(box_);
    setTextColour(colour);
    // clicked comes only from the user or from click(), not from setChecked. A change made in code
    // therefore reaches toggled but never the host.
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
    palette.setColor(QPalette::Highlight, Palette::Accent);
    palette.setColor(QPalette::Text, Palette::Accent);  // the tick
    box_->setPalette(palette);
}

void SkinCheckBox::resizeEvent(QResizeEvent* event) {
    // The child is re-fitted on every resize, so it always covers the wrapper exactly and receives
    // every mouse event on it.
    box_->setGeometry(rect());
    SkinControl::resizeEvent(event);
}

}  // namespace velmora
