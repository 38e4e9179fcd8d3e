#pragma once

#include <QWidget>

#include <memory>
#include <string>

#include "protocol/Transport.h"

namespace velmora {

struct ClientContext;
class HintEdit;
class SkinControl;
class SkinHost;
class SkinImage;
class SkinLabel;
class SkinPictureButton;

// The small window in which a user who forgot the passwords has both sent to the registered
// phone: user name, mobile number and the characters of a picture code. It is not modal and
// belongs to the main window; nobody needs to be logged in. It has no frame: dragging its
// background moves it.
//
// The picture is fetched on a worker thread when the window opens and after every failed
// attempt, and on the user-interface thread (the window waits) when the user clicks it. The
// picture answer sets a cookie that the transport sends back with the recovery request.
class PasswordRecoveryPane : public QWidget {
    Q_OBJECT
public:
    // A new window with a new picture, shown over the main window.
    static PasswordRecoveryPane* Open(ClientContext& context);

    explicit PasswordRecoveryPane(ClientContext& context);
    ~PasswordRecoveryPane() override;

    // Fetches a new picture on the user-interface thread.
    void LoadCaptcha();
    // Fetches a new picture on a worker thread.
    void LoadCaptchaInBackground();
    // The "立即找回" action.
    void RecoverPassword();
    // The close button: cancels running fetches and destroys the window.
    void Close();

    HintEdit* userNameBox() const { return userName_; }
    HintEdit* mobileBox() const { return mobile_; }
    HintEdit* codeBox() const { return code_; }
    SkinImage* picture() const { return picture_; }
    SkinPictureButton* recoverButton() const { return recover_; }
    SkinPictureButton* closeButton() const { return close_; }
    SkinLabel* titleLabel() const { return title_; }
    SkinLabel* noteLabel() const { return note_; }
    // A picture fetch of this window is under way.
    bool fetchRunning() const { return fetch_ != nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnClick(const SkinControl& control);
    std::string CaptchaUrl() const;
    // A new fetch makes every earlier one pointless: only the newest picture matches the cookie.
    std::shared_ptr<CancelFlag> BeginFetch();
    void EndFetch(const std::shared_ptr<CancelFlag>& fetch, const std::string& bytes);
    void ShowCaptcha(const std::string& bytes);
    void FailedAttempt(const QString& message);

    ClientContext& context_;
    SkinHost* host_ = nullptr;
    SkinLabel* title_ = nullptr;
    SkinLabel* note_ = nullptr;
    HintEdit* userName_ = nullptr;
    HintEdit* mobile_ = nullptr;
    HintEdit* code_ = nullptr;
    SkinImage* picture_ = nullptr;
    SkinPictureButton* recover_ = nullptr;
    SkinPictureButton* close_ = nullptr;

    // The cancel flag of the picture fetch under way; earlier ones are cancelled.
    std::shared_ptr<CancelFlag> fetch_;
    // An exchange of this window is being waited for on the user-interface thread; a close
    // meanwhile only hides the window, which goes once the exchange is over.
    int waiting_ = 0;
    bool closed_ = false;
};

}  // namespace velmora
