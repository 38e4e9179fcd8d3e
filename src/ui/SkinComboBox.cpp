/*
 * Wraps a standard combo box that fills the control and forwards entries, index and text to it.
 * currentIndexChanged follows every change, including changes made in code. activated is raised
 * only by the user; it becomes chosen and then a click through the host.
 */
#include "ui/SkinComboBox.h"

#include <QComboBox>

#include "ui/Palette.h"
#include "ui/SkinFont.h"

namespace velmora {

SkinComboBox::SkinComboBox(QWidget* parent, const QRect& geometry, const QStringList& entries,
                           const QString& fontName, int size)
    : SkinControl(parent, geometry), box_(new QComboBox(this)) {
    box_->setGeometry(rect());
    box_->setFont(SkinFont(fontName, size));
    box_->addItems(entries);
    setFocusProxy(box_);
    setTextColour(Palette::Caption);
    connect(box_, &QComboBox::currentIndexChanged, this, &SkinComboBox::currentIndexChanged);
    // activated fires even when the user picks the entry that is already current, which
    // currentIndexChanged would not report. chosen is emitted before deliverClick, so it still
    // arrives while InputHold holds input and the host's click is dropped.
    connect(box_, &QComboBox::activated, this, [this](int index) {
        emit chosen(index);
        deliverClick();
    });
}

void SkinComboBox::addEntries(const QStringList& entries) {
    box_->addItems(entries);
}

void SkinComboBox::clearEntries() {
    box_->clear();
}

int SkinComboBox::count() const {
    return box_->count();
}

int SkinComboBox::currentIndex() const {
    return box_->currentIndex();
}

void SkinComboBox::setCurrentIndex(int index) {
    box_->setCurrentIndex(index);
}

QString SkinComboBox::currentText() const {
    return box_->currentText();
}

QString SkinComboBox::entry(int index) const {
    return box_->itemText(index);
}

QString SkinComboBox::text() const {
    return box_->currentText();
}

void SkinComboBox::setTextColour(const QColor& colour) {
    SkinControl::setTextColour(colour);
    QPalette palette = box_->palette();
    palette.setColor(QPalette::ButtonText, colour);
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::Highlight, Palette::Accent);
    box_->setPalette(palette);
}

void SkinComboBox::resizeEvent(QResizeEvent* event) {
    // The child is kept the size of the wrapper, so the drop-down button and the list stay aligned
    // with the control's geometry.
    box_->setGeometry(rect());
    SkinControl::resizeEvent(event);
}

}  // namespace velmora
