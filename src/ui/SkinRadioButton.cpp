/*
 * Wraps a RingButton<QRadioButton> as a skin control. The inner button fills the wrapper, takes
 * its focus, and forwards clicks through deliverClick and toggles through the toggled signal.
 * Exclusion comes from a QButtonGroup named SkinRadioGroup, a direct child of the parent: the
 * first option button creates it and later ones join it. A button built without a parent joins no
 * group.
 */
#include "ui/SkinRadioButton.h"

#include <QButtonGroup>
#include <QRadioButton>

#include "ui/Palette.h"
#include "ui/RingButton.h"
#include "ui/SkinFont.h"

namespace velmora {

SkinRadioButton::SkinRadioButton(QWidget* parent, const QRect& geometry, const QString& caption,
                                 const QColor& colour, const QString& fontName, int size)
    : SkinControl(parent, geometry), button_(new RingButton<QRadioButton>(caption, this)) {
    // resizeEvent repeats this so that the inner button keeps filling the wrapper.
    button_->setGeometry(rect());
    button_->setFont(SkinFont(fontName, size));
    button_->setCursor(Qt::PointingHandCursor);
    // Each button sits in a wrapper of its own, so the option buttons of one parent share a
    // button group kept on that parent.
    if (parent) {
        auto* group = parent->findChild<QButtonGroup*>(QStringLiteral("SkinRadioGroup"),
                                                       Qt::FindDirectChildrenOnly);
        if (!group) {
            group = new QButtonGroup(parent);
            group->setObjectName(QStringLiteral("SkinRadioGroup"));
        }
        group->addButton(button_);
    }
    // Focus given to the wrapper goes to the inner button.
    setFocusProxy(button_);
    setTextColour(colour);
    // Only user clicks reach deliverClick, because QAbstractButton emits clicked only for those;
    // toggled also fires when the program calls setChecked.
    connect(button_, &QRadioButton::clicked, this, [this] { deliverClick(); });
    connect(button_, &QRadioButton::toggled, this, &SkinRadioButton::toggled);
}

bool SkinRadioButton::isChecked() const {
    return button_->isChecked();
}

void SkinRadioButton::setChecked(bool checked) {
    QButtonGroup* group = button_->group();
    if (!checked && group && group->exclusive()) {
        // An exclusive group refuses to untick its chosen button directly; the program may.
        group->setExclusive(false);
        button_->setChecked(false);
        // Exclusion comes back at once, so user clicks still leave just one button ticked.
        group->setExclusive(true);
        return;
    }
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
    // The dot and highlight always take the accent colour; only the caption follows the given
    // colour.
    palette.setColor(QPalette::Highlight, Palette::Accent);
    palette.setColor(QPalette::Text, Palette::Accent);  // the dot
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
