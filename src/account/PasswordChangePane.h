#pragma once

#include "shell/Pane.h"

namespace velmora {

class HintEdit;
class SkinControl;
class SkinHost;
class SkinLabel;
class SkinPictureButton;

// The personal centre's page for changing the login password and, separately, the payment
// password of the logged-in account. A changed login password only works after a new login, so
// a successful change ends the program.
class PasswordChangePane : public Pane {
    Q_OBJECT
public:
    PasswordChangePane(ClientContext& context, QWidget* parent, const QRect& geometry);

    // The actions of the two buttons; both do nothing while nobody is logged in.
    void ChangeLoginPassword();
    void ChangePaymentPassword();

    // The rules of a new password: false after showing the warning that refuses it.
    bool CheckLoginPasswordRules(const QString& text);
    bool CheckPaymentPasswordRules(const QString& text);

    HintEdit* currentLoginBox() const { return Built(currentLogin_); }
    HintEdit* newLoginBox() const { return Built(newLogin_); }
    HintEdit* confirmLoginBox() const { return Built(confirmLogin_); }
    HintEdit* currentPaymentBox() const { return Built(currentPayment_); }
    HintEdit* newPaymentBox() const { return Built(newPayment_); }
    HintEdit* confirmPaymentBox() const { return Built(confirmPayment_); }
    SkinPictureButton* loginButton() const { return Built(loginButton_); }
    SkinPictureButton* paymentButton() const { return Built(paymentButton_); }
    SkinLabel* noteLabel() const { return Built(note_); }

protected:
    void BuildControls() override;

private:
    void OnClick(const SkinControl& control);
    HintEdit* AddBox(const QString& caption, int y);
    void Tell(const QString& text, int icon);
    bool ConfirmChange(const QString& question);

    SkinHost* host_ = nullptr;
    HintEdit* currentLogin_ = nullptr;
    HintEdit* newLogin_ = nullptr;
    HintEdit* confirmLogin_ = nullptr;
    HintEdit* currentPayment_ = nullptr;
    HintEdit* newPayment_ = nullptr;
    HintEdit* confirmPayment_ = nullptr;
    SkinPictureButton* loginButton_ = nullptr;
    SkinPictureButton* paymentButton_ = nullptr;
    SkinLabel* note_ = nullptr;
};

}  // namespace velmora
