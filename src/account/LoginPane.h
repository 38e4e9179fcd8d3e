#pragma once

#include "shell/Pane.h"

class QPushButton;

namespace velmora {

class AccountBox;
class HintEdit;
class ServerResponse;
class SkinControl;
class SkinHost;
class SkinLabel;
class SkinLinkLabel;
class SkinPictureButton;

// What the user sees while nobody is logged in: the user-name and password boxes, the login
// button (and a small uncaptioned one that also logs in, the pane's default button for Enter),
// and the links to registration and password recovery. A successful login fills the account
// record, switches every pane to its logged-in look and shows the personal centre.
class LoginPane : public Pane {
    Q_OBJECT
public:
    LoginPane(ClientContext& context, QWidget* parent, const QRect& geometry);

    // The login action of both buttons.
    void Login();

    // Puts a user name into the user-name box with the caret at its end (after registration).
    void SetUserName(const QString& name);

    AccountBox* userNameFrame() const { return Built(userName_); }
    AccountBox* passwordFrame() const { return Built(password_); }
    HintEdit* userNameBox() const;
    HintEdit* passwordBox() const;
    SkinPictureButton* loginButton() const { return Built(loginButton_); }
    QPushButton* smallButton() const { return Built(smallButton_); }
    SkinLabel* titleLabel() const { return Built(title_); }
    SkinLinkLabel* registerLink() const { return Built(registerLink_); }
    SkinLinkLabel* recoveryLink() const { return Built(recoveryLink_); }

protected:
    void BuildControls() override;

private:
    void OnClick(const SkinControl& control);
    void SetButtonsEnabled(bool enabled);
    void RefuseLogin(const QString& text, bool emptyPassword);
    // Steps after an answer containing "登录成功".
    void CompleteLogin(const ServerResponse& answer);
    // The account's avatar into the record: fetched when it has one, else the built-in one.
    void LoadAvatar();

    SkinHost* host_ = nullptr;
    SkinLabel* title_ = nullptr;
    AccountBox* userName_ = nullptr;
    AccountBox* password_ = nullptr;
    SkinPictureButton* loginButton_ = nullptr;
    QPushButton* smallButton_ = nullptr;
    SkinLinkLabel* registerLink_ = nullptr;
    SkinLinkLabel* recoveryLink_ = nullptr;
};

}  // namespace velmora
