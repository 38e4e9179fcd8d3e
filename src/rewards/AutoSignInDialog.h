#pragma once

#include <QImage>

#include "shell/ClientContext.h"
#include "ui/FramelessWindow.h"

namespace velmora {

class SkinControl;
class SkinLabel;
class SkinPictureButton;

// "自动签到设置": switches between automatic and manual daily sign-in. The mode is kept by the
// service; changes are accepted from 10:00 to 21:59 local time, judged when the window opens.
class AutoSignInDialog : public FramelessWindow {
    Q_OBJECT
public:
    AutoSignInDialog(ClientContext& context, QWidget* owner);

    // Asks the service for the mode (true automatic, false manual) unless it is already the
    // current one.
    void SetSignInMode(bool automatic);
    // The mode buttons, the status line and the funds overview's sign-in line, from the record.
    void RefreshSignInDisplay();

    // The status line for the mode and today's sign-in, with the amount.
    static QString SignInModeStatus(bool autoSignIn, bool signedInToday, const QString& amount);

    // Whether the button shows the current mode: its normal picture is the chosen look.
    bool IsCurrentMode(const SkinPictureButton* button) const;

    SkinLabel* userNameLabel() const { return userName_; }
    SkinLabel* statusLabel() const { return status_; }
    SkinPictureButton* autoButton() const { return auto_; }
    SkinPictureButton* manualButton() const { return manual_; }
    SkinPictureButton* closeButton() const { return close_; }

private:
    void ShowSignInMode();
    void SetModeLooks(bool automatic);
    void SetLook(SkinPictureButton* button, bool chosen);
    void OnClick(const SkinControl& control);

    ClientContext& context_;
    QImage chosen_;
    QImage plain_;
    SkinLabel* userName_ = nullptr;
    SkinLabel* status_ = nullptr;
    SkinPictureButton* auto_ = nullptr;
    SkinPictureButton* manual_ = nullptr;
    SkinPictureButton* close_ = nullptr;
};

}  // namespace velmora
