#pragma once

#include "shell/Pane.h"

class QLabel;

namespace velmora {

class SkinControl;
class SkinHost;
class SkinImage;
class SkinLabel;
class SkinMenu;
class SkinPanel;
class SkinPictureButton;

// The "用户中心" page after login: a sidebar with the avatar and its menu, the user name, the
// sign-in, refresh and task buttons and three image buttons, and from x = 181 one of five
// sub-panes (funds overview first).
class PersonalCentrePane : public Pane {
    Q_OBJECT
public:
    // The sub-panes hosted right of the sidebar.
    enum class SubPane { FundsOverview, ServiceOpening, Upgrade, Feature, PasswordChange };

    // The avatar menu's entries, numbered with the separators counted.
    static constexpr int MyInfoEntry = 1;
    static constexpr int ChangeAvatarEntry = 3;
    static constexpr int CustomerServiceEntry = 5;
    static constexpr int LogOutEntry = 7;
    static constexpr int TodaysOrdersEntry = 9;

    PersonalCentrePane(ClientContext& context, QWidget* parent, const QRect& geometry);

    // Shows `Avatar` bytes (any picture format) in the sidebar's avatar; bytes that are no
    // picture show the built-in avatar.
    void ShowAvatar(const QByteArray& picture);
    // Sets an entry's state in the avatar menu: 0 available, -1 unavailable.
    void SetAvatarMenuEntryState(int entry, int state);

    // The operations of the sidebar; each does nothing while nobody is logged in.
    void RefreshAccount();
    void DailySignIn();
    void LogOut();
    // After a new level is opened or bought: the login ends (nothing else of the account is
    // forgotten) and the login pane shows, so that the next login loads the new level.
    void ReturnToLogin();
    void ChangeAvatar();
    void ShowMyInfo();
    void OpenTasks();
    void OpenCustomerService();
    // "今日订单": today's orders in a window of their own.
    void OpenTodaysOrders();
    // Shows one sub-pane and hides the others; `Upgrade` ("账户升级") picks the service-opening
    // or the upgrade pane by level, and at the highest level only says so.
    void ShowCentreSubPane(SubPane which);

    SkinImage* avatar() const { return Built(avatar_); }
    SkinMenu* avatarMenu() const { return Built(menu_); }
    QLabel* userNameLabel() const { return Built(userName_); }
    SkinPictureButton* signInButton() const { return Built(signIn_); }
    SkinPictureButton* refreshButton() const { return Built(refresh_); }
    SkinPictureButton* taskButton() const { return Built(task_); }
    SkinPictureButton* passwordButton() const { return Built(password_); }
    SkinPictureButton* levelButton() const { return Built(level_); }
    SkinPictureButton* privilegeButton() const { return Built(privilege_); }

protected:
    void BuildControls() override;
    // The user name; once logged in, the avatar and the customer-service entry by level.
    void WriteAccountState() override;

private:
    void BuildSidebar();
    void BuildAvatarMenu();
    void OnClick(const SkinControl& control);
    void PopUpAvatarMenu();
    QWidget* SubPaneWidget(SubPane which) const;

    SkinHost* host_ = nullptr;
    SkinPanel* panel_ = nullptr;
    SkinImage* avatar_ = nullptr;
    SkinMenu* menu_ = nullptr;
    QLabel* userName_ = nullptr;
    SkinLabel* securityNote_ = nullptr;
    SkinPictureButton* signIn_ = nullptr;
    SkinPictureButton* refresh_ = nullptr;
    SkinPictureButton* task_ = nullptr;
    SkinPictureButton* password_ = nullptr;
    SkinPictureButton* level_ = nullptr;
    SkinPictureButton* privilege_ = nullptr;
    QByteArray shownAvatar_;
};

}  // namespace velmora
