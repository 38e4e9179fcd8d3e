#pragma once

#include <QAccessibleWidget>

namespace velmora {

class SkinMessageBox;

// The skinned message box reads as a dialog: named by its title, described by its text; its
// buttons are standard push buttons.
class AccessibleSkinMessageBox : public QAccessibleWidget {
public:
    explicit AccessibleSkinMessageBox(SkinMessageBox* box);

    QString text(QAccessible::Text t) const override;
};

}  // namespace velmora
