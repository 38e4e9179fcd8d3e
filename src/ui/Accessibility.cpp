/*
 * Registers with Qt one factory that gives skin widgets accessibility interfaces: the skinned
 * message box becomes a dialog, and each kind of self-painted skin control gets
 * AccessibleSkinControl with a role chosen by its class. Any other object gets null, leaving Qt to
 * use its own interfaces.
 */
#include "ui/Accessibility.h"

#include <QAccessible>

#include "ui/AccessibleSkinControl.h"
#include "ui/AccessibleSkinMessageBox.h"
#include "ui/SkinImage.h"
#include "ui/SkinLabel.h"
#include "ui/SkinLinkLabel.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinNavButton.h"
#include "ui/SkinPanel.h"
#include "ui/SkinPictureButton.h"

namespace velmora {

namespace {

QAccessibleInterface* SkinAccessibleFactory(const QString&, QObject* object) {
    if (auto* box = qobject_cast<SkinMessageBox*>(object)) {
        return new AccessibleSkinMessageBox(box);
    }
    auto* control = qobject_cast<SkinControl*>(object);
    if (!control) {
        return nullptr;
    }
    // The wrappers of standard widgets (check box, option button, drop-down list) are left to
    // Qt: their inner standard widget carries the role.
    if (qobject_cast<SkinPictureButton*>(control) || qobject_cast<SkinNavButton*>(control)) {
        return new AccessibleSkinControl(control, QAccessible::Button);
    }
    // The first matching cast decides the role, so link labels are tested before plain labels.
    if (qobject_cast<SkinLinkLabel*>(control)) {
        return new AccessibleSkinControl(control, QAccessible::Link);
    }
    if (qobject_cast<SkinLabel*>(control)) {
        return new AccessibleSkinControl(control, QAccessible::StaticText);
    }
    if (qobject_cast<SkinImage*>(control)) {
        return new AccessibleSkinControl(control, QAccessible::Graphic);
    }
    if (qobject_cast<SkinPanel*>(control)) {
        return new AccessibleSkinControl(control, QAccessible::Pane);
    }
    return nullptr;
}

}  // namespace

void InstallSkinAccessibility() {
    // The static is initialised once, on the first call, so repeated calls never register the
    // factory twice.
    static const bool installed = [] {
        QAccessible::installFactory(SkinAccessibleFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace velmora
