#pragma once

#include "shell/ClientContext.h"
#include "ui/FramelessWindow.h"

namespace velmora {

class SkinControl;
class SkinLabel;
class SkinPictureButton;

// The account's customer-service manager, with the manager's QQ number to copy.
class CustomerServiceWindow : public FramelessWindow {
    Q_OBJECT
public:
    CustomerServiceWindow(ClientContext& context, QWidget* owner);

    // Puts the manager's QQ number on the clipboard and says so.
    void CopyQqNumber();

    SkinLabel* nameLabel() const { return name_; }
    SkinLabel* qqLabel() const { return qq_; }
    SkinPictureButton* copyButton() const { return copy_; }
    SkinPictureButton* closeButton() const { return close_; }

private:
    void OnClick(const SkinControl& control);

    ClientContext& context_;
    SkinLabel* name_ = nullptr;
    SkinLabel* qq_ = nullptr;
    SkinPictureButton* copy_ = nullptr;
    SkinPictureButton* close_ = nullptr;
};

}  // namespace velmora
