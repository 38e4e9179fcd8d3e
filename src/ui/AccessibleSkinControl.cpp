/*
 * Makes a self-painted skin control readable and operable through Qt's accessibility interface,
 * with the role fixed by the factory. It names the control by its text when no accessible name is
 * set and reports navigation buttons as checkable with their selection. It also marks links as
 * linked and maps the press action of buttons and links to the control's activate().
 */
#include "ui/AccessibleSkinControl.h"

#include "ui/SkinControl.h"
#include "ui/SkinNavButton.h"

namespace velmora {

AccessibleSkinControl::AccessibleSkinControl(SkinControl* control, QAccessible::Role role)
    : QAccessibleWidget(control, role) {}

SkinControl* AccessibleSkinControl::control() const {
    return static_cast<SkinControl*>(widget());
}

QString AccessibleSkinControl::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) {
        const QString name = widget()->accessibleName();
        // An accessible name set on the widget wins; an empty one falls back to the control's own
        // text.
        return name.isEmpty() ? control()->text() : name;
    }
    return QAccessibleWidget::text(t);
}

QAccessible::State AccessibleSkinControl::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    if (auto* nav = qobject_cast<SkinNavButton*>(control())) {
        s.checkable = true;
        s.checked = nav->selected();
    }
    if (role() == QAccessible::Link) {
        s.linked = true;
    }
    return s;
}

QStringList AccessibleSkinControl::actionNames() const {
    QStringList names = QAccessibleWidget::actionNames();
    if (role() == QAccessible::Button || role() == QAccessible::Link) {
        names.prepend(pressAction());
    }
    return names;
}

void AccessibleSkinControl::doAction(const QString& actionName) {
    if (actionName == pressAction() &&
        (role() == QAccessible::Button || role() == QAccessible::Link)) {
        control()->activate();
        return;
    }
    // Any other action, or press on a role other than button or link, goes to the base class.
    QAccessibleWidget::doAction(actionName);
}

}  // namespace velmora
