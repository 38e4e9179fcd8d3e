#pragma once

#include "shell/Pane.h"

class QTimer;

namespace velmora {

class AccountBox;
class SkinControl;
class SkinHost;
class SkinLabel;
class SkinLinkLabel;
class SkinPictureButton;

// Registration of a new account: user name, login and payment passwords, full name and mobile
// number, confirmed with the six-character code the service sends by SMS. It lies at the login
// pane's place; a successful registration hands the new user name to the login pane.
class RegisterPane : public Pane {
    Q_OBJECT
public:
    // Seconds a sent code keeps the code button waiting.
    static constexpr int CodeWaitSeconds = 180;

    RegisterPane(ClientContext& context, QWidget* parent, const QRect& geometry);

    // The code button's action: asks the service to send a code to the mobile number.
    void RequestSmsCode();
    // The register button's action.
    void Register();

    // The field checks of `Register`: true when the field is acceptable; otherwise the box gets
    // the focus (after its message, when there is one) and the check gives false.
    bool CheckNewUserName();
    bool CheckNewPassword();
    bool CheckNewPaymentPassword();

    // One second of the code button's countdown.
    void CountdownTick();

    AccountBox* userNameFrame() const { return Built(userName_); }
    AccountBox* passwordFrame() const { return Built(password_); }
    AccountBox* paymentPasswordFrame() const { return Built(paymentPassword_); }
    AccountBox* realNameFrame() const { return Built(realName_); }
    AccountBox* mobileFrame() const { return Built(mobile_); }
    AccountBox* smsCodeFrame() const { return Built(smsCode_); }
    SkinPictureButton* codeButton() const { return Built(codeButton_); }
    SkinPictureButton* registerButton() const { return Built(registerButton_); }
    SkinLabel* agreementText() const { return Built(agreementText_); }
    SkinLinkLabel* agreementLink() const { return Built(agreementLink_); }
    SkinLinkLabel* loginLink() const { return Built(loginLink_); }
    SkinLinkLabel* recoveryLink() const { return Built(recoveryLink_); }
    QTimer* countdown() const { return Built(countdown_); }

protected:
    void BuildControls() override;

private:
    void OnClick(const SkinControl& control);
    void Warn(const QString& text);
    // Ends a pending code: the mobile box and the code button are usable again.
    void UnlockMobile();
    void ShowLoginPane();
    void HandOverToLogin(const QString& userName);

    SkinHost* host_ = nullptr;
    AccountBox* userName_ = nullptr;
    AccountBox* password_ = nullptr;
    AccountBox* paymentPassword_ = nullptr;
    AccountBox* realName_ = nullptr;
    AccountBox* mobile_ = nullptr;
    AccountBox* smsCode_ = nullptr;
    SkinPictureButton* codeButton_ = nullptr;
    SkinPictureButton* registerButton_ = nullptr;
    SkinLabel* agreementText_ = nullptr;
    SkinLinkLabel* agreementLink_ = nullptr;
    SkinLinkLabel* loginLink_ = nullptr;
    SkinLinkLabel* recoveryLink_ = nullptr;
    QTimer* countdown_ = nullptr;
};

}  // namespace velmora
