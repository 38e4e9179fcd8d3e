#include "ui/SkinRadioButton.h"

#include <QRadioButton>

#include "ui/SkinFont.h"

namespace velmora {

SkinRadioButton::SkinRadioButton(QWidget* parent, const QRect& geometry, const QString& caption,
                                 const QColor& colour, const QString& fontName, int size)
    : SkinControl(parent, geometry), button_(new QRadioButton(caption, this)) {
    button_->setGeometry(rect());
    button_->setFont(SkinFont(fontName, size));
    button_->setCursor(Qt::PointingHandCursor);
    // Each button sits in a wrapper of its own, so the exclusion among siblings is ours.
    button_->setAutoExclusive(false);
    setFocusProxy(button_);
    setTextColour(colour);
    connect(button_, &QRadioButton::clicked, this, [this] {
        if (!button_->isChecked()) {
            button_->setChecked(true);  // an option button is not unticked by clicking it
        }
        deliverClick();
    });
    connect(button_, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked && parentWidget()) {
            const auto siblings =
                parentWidget()->findChildren<SkinRadioButton*>(Qt::FindDirectChildrenOnly);
            for (SkinRadioButton* other : siblings) {
                if (other != this) {
                    other->setChecked(false);
                }
            }
        }
        emit toggled(checked);
    });
}

bool SkinRadioButton::isChecked() const {
    return button_->isChecked();
}

void SkinRadioButton::setChecked(bool checked) {
    button_->setChecked(checked);
}

void SkinRadioButton::setText(const QString& text) {
    button_->setText(text);
}

QString SkinRadioButton::text() const {
    return button_->text();
}

void SkinRadioButton::setTextColour(const QColor& colour) {
    SkinControl::setTextColour(colour);
    QPalette palette = button_->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Highlight, QColor(0, 136, 255));
    palette.setColor(QPalette::Text, QColor(0, 136, 255));  // the dot
    button_->setPalette(palette);
}

void SkinRadioButton::setBold(bool bold) {
    QFont font = button_->font();
    font.setBold(bold);
    button_->setFont(font);
}

bool SkinRadioButton::isBold() const {
    return button_->font().bold();
}

void SkinRadioButton::resizeEvent(QResizeEvent* event) {
    button_->setGeometry(rect());
    SkinControl::resizeEvent(event);
}

}  // namespace velmora
