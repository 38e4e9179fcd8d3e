/*
 * Presents the skinned message box as a dialog, taking its name from the box's title and its
 * description from its text; other texts come from QAccessibleWidget.
 */
#include "ui/AccessibleSkinMessageBox.h"

#include "ui/SkinMessageBox.h"

namespace velmora {

AccessibleSkinMessageBox::AccessibleSkinMessageBox(SkinMessageBox* box)
    : QAccessibleWidget(box, QAccessible::Dialog) {}

QString AccessibleSkinMessageBox::text(QAccessible::Text t) const {
    const auto* box = static_cast<const SkinMessageBox*>(widget());
    switch (t) {
        case QAccessible::Name:
            return box->title();
        case QAccessible::Description:
            return box->text();
        default:
            return QAccessibleWidget::text(t);
    }
}

}  // namespace velmora
