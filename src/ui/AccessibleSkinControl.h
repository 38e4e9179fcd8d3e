#pragma once

#include <QAccessibleWidget>

namespace velmora {

class SkinControl;

// The accessibility interface of a self-painted skin control.
class AccessibleSkinControl : public QAccessibleWidget {
public:
    AccessibleSkinControl(SkinControl* control, QAccessible::Role role);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    SkinControl* control() const;
};

}  // namespace velmora
