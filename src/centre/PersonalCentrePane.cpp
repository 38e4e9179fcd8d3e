/*
 * Builds and runs the post-login centre page. Its fixed-layout sidebar sends clicks through one
 * SkinHost handler to the account operations, and an avatar menu calls the same operations. A
 * switch shows one of the sub-panes kept in context().panes. RefreshAccount, DailySignIn and
 * LogOut share one pattern: return while logged out, EnsureBuilt, then call a server script
 * through a ScriptOperation bound to the control that started it. The results are written into
 * context().account, and other panes learn of them through ApplyAccountState or EndSession.
 * WriteAccountState is where the sidebar reads the account back.
 */
#include "centre/PersonalCentrePane.h"

#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include "centre/AvatarPicture.h"
#include "centre/CentreTexts.h"
#include "centre/FeaturePane.h"
#include "centre/FundsOverviewPane.h"
#include "centre/ServiceOpeningPane.h"
#include "centre/UpgradePane.h"
#include "payment/PaidOrder.h"
#include "protocol/Script.h"
#include "shell/AccountState.h"
#include "shell/MainWindow.h"
#include "shell/Prompter.h"
#include "shell/ScriptOperation.h"
#include "shell/Session.h"
#include "shell/TextFields.h"
#include "ui/Artwork.h"
#include "ui/HintEdit.h"
#include "ui/ImageButtonStyle.h"
#include "ui/Palette.h"
#include "ui/SkinFont.h"
#include "ui/SkinHost.h"
#include "ui/SkinImage.h"
#include "ui/SkinLabel.h"
#include "ui/SkinMenu.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinPanel.h"
#include "ui/SkinPictureButton.h"

namespace velmora {
namespace {

// The picture is rendered at the box's own size; mouse events pass through to whatever lies
// beneath.
QLabel* MakePictureBox(QWidget* parent, const QRect& geometry, const QString& resource) {
    auto* box = new QLabel(parent);
    box->setGeometry(geometry);
    box->setPixmap(RenderArtwork(resource, geometry.size()));
    FollowDeviceRatio(box);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    return box;
}

// A 1-pixel-high, 184-wide line at x 3, coloured through the Window role, which autoFillBackground
// paints.
QFrame* MakeRule(QWidget* parent, int y) {
    auto* rule = new QFrame(parent);
    rule->setGeometry(3, y, 184, 1);
    rule->setAutoFillBackground(true);
    QPalette palette = rule->palette();
    palette.setColor(QPalette::Window, Palette::SideRule);
    rule->setPalette(palette);
    return rule;
}

// The avatar menu's own background: white, a faint red glow of four rings around a light blue
// plate, and the icon strip.
void PaintAvatarMenu(QPainter& p, int width, int height) {
    p.fillRect(0, 0, width, height, Palette::Surface);
    p.setRenderHint(QPainter::Antialiasing);
    struct Ring {
        int inset;
        qreal radius;
        int alpha;
    };
    // From inset 4 outwards to inset 1 the radius grows from 10 to 18 while alpha falls from 45 to
    // 5, so the glow fades towards the edge.
    const Ring rings[] = {{4, 10, 45}, {3, 12, 25}, {2, 15, 10}, {1, 18, 5}};
    p.setBrush(Qt::NoBrush);
    for (const Ring& ring : rings) {
        p.setPen(QPen(Palette::Faded(Palette::AvatarGlow, ring.alpha), 1));
        // The 0.5 offsets put the 1-pixel pen on pixel centres, and the "- 1" keeps the far edge
        // inside; for width 120 and inset 4 the ring spans x 4.5 to 115.5.
        p.drawRoundedRect(QRectF(ring.inset + 0.5, ring.inset + 0.5, width - 2 * ring.inset - 1,
                                 height - 2 * ring.inset - 1),
                          ring.radius, ring.radius);
    }
    p.setPen(QPen(Palette::Faded(Palette::Accent, 81), 1));
    p.setBrush(Palette::Faded(Palette::MenuPlate, 234));
    // The plate starts at 6.5, inside the innermost ring at inset 4.
    p.drawRoundedRect(QRectF(6.5, 6.5, width - 13, height - 13), 4, 4);
    p.setPen(QPen(Palette::Faded(Palette::MenuPlate, 125), 1));
    p.setBrush(Palette::Faded(Palette::MenuPlate, 125));
    // The icon strip is a 23-wide column from x 8.5, drawn over the plate.
    p.drawRoundedRect(QRectF(8.5, 8.5, 23, height - 17), 3, 3);
}

}  // namespace

// No controls are made here; BuildControls makes them. Only the page's own Surface background is
// set.
PersonalCentrePane::PersonalCentrePane(ClientContext& context, QWidget* parent,
                                       const QRect& geometry)
    : Pane(context, parent, geometry) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Palette::Surface);
    setPalette(palette);
}

void PersonalCentrePane::BuildControls() {
    // The sub-panes, made before the sidebar, stay over it (Pane sees to that): its rules reach
    // a few pixels under them.
    BuildSidebar();
    // The menu is made after the sidebar; the click handlers set in BuildSidebar reach it only
    // when they run.
    BuildAvatarMenu();
    // The "签 到" button follows the record only through the funds overview's sign-in line: the
    // overview, always shown with the centre, is built with it.
    if (FundsOverviewPane* overview = context().panes.fundsOverview) {
        overview->EnsureBuilt();
    }
}

void PersonalCentrePane::BuildSidebar() {
    host_ = new SkinHost(this);
    // The sidebar's background, 180 wide from x 1.
    panel_ = new SkinPanel(this, QRect(1, 0, 180, 477), Palette::SidePanel, Palette::Rule);

    auto* title = new QLabel(QStringLiteral("Velmora - 个人中心"), this);
    title->setGeometry(12, 9, 160, 16);
    title->setFont(SkinFont(Palette::Face(), 12, true));
    title->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(Palette::Value.name()));
    MakeRule(this, 34);
    MakeRule(this, 221);

    avatar_ = new SkinImage(this, QRect(43, 45, 100, 100), QPixmap(), Palette::SidePanel);
    avatar_->setFit(SkinImage::Fit::Stretch);
    avatar_->setHandCursor(true);
    avatar_->setAccessibleName(QStringLiteral("头像"));
    // Its menu holds the logout: Tab reaches it, Space or Enter opens the menu under it.
    avatar_->setKeyboardFocusable(true);
    // The built-in picture stays until WriteAccountState finds an account avatar to show.
    avatar_->setImage(DefaultAvatarPng(), Palette::SidePanel);

    userName_ = new QLabel(this);
    userName_->setGeometry(8, 148, 168, 24);
    userName_->setAlignment(Qt::AlignCenter);
    userName_->setFont(SkinFont(Palette::Face(), 16));
    userName_->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(Palette::Name.name()));

    MakePictureBox(this, QRect(11, 179, 16, 16), QStringLiteral(":/client/funds/shield.svg"));
    securityNote_ =
        new SkinLabel(this, QRect(29, 175, 140, 24), QStringLiteral("经检测当前登录环境安全"),
                      Palette::Caption, Palette::Face(), 12);

    // The three large buttons share the state images beside the program.
    const PictureButtonStyle large =
        PictureButtonStyle::Sidebar(SkinPictureButton::LoadButtonStateImages());
    // Each row pairs a member pointer with its place, caption and icon, and the loop stores the
    // new button through the pointer. The rows are 53 pixels apart and each button is 50 high.
    const struct {
        SkinPictureButton** button;
        int y;
        const char* caption;
        const char* icon;
    } buttons[] = {
        {&signIn_, 235, "签 到", ":/client/funds/icon_signin.svg"},
        {&refresh_, 288, "刷 新", ":/client/funds/icon_refresh.svg"},
        {&task_, 341, "任 务", ":/client/funds/icon_task.svg"},
    };
    for (const auto& b : buttons) {
        *b.button = new SkinPictureButton(this, QRect(3, b.y, 175, 50),
                                          QString::fromUtf8(b.caption), large);
        (*b.button)->setIcon(RenderArtwork(QString::fromUtf8(b.icon), QSize(22, 22)));
        (*b.button)->setIconLayout(IconLayout::SideBySide);
    }

    // The three image buttons sit 60 pixels apart on y 408. Each click goes to ShowCentreSubPane,
    // which does its own login check.
    const struct {
        SkinPictureButton** button;
        int x;
        const char* caption;
        const char* pictures;
        SubPane subPane;
    } images[] = {
        {&password_, 5, "修改密码", ":/client/funds/password", SubPane::PasswordChange},
        {&level_, 65, "账户升级", ":/client/funds/upgrade", SubPane::Upgrade},
        {&privilege_, 125, "我的特权", ":/client/funds/privilege", SubPane::Feature},
    };
    for (const auto& image : images) {
        const QRect place(image.x, 408, 55, 66);
        auto* button = new SkinPictureButton(
            this, place, QString(),
            ImageButtonStyle(QString::fromUtf8(image.pictures), place.size()));
        // The caption is part of the picture; screen readers get it as the name.
        button->setAccessibleName(QString::fromUtf8(image.caption));
        // Copied into a local so that the lambda captures the value, not an element of this
        // function's local array, which is gone once the function returns.
        const SubPane subPane = image.subPane;
        connect(button, &SkinControl::clicked, this,
                [this, subPane] { ShowCentreSubPane(subPane); });
        *image.button = button;
    }

    // One handler for every click the host reports; OnClick tells the controls apart by address.
    host_->onClick([this](SkinControl& control) { OnClick(control); });
    // A right click opens the menu only on the avatar and only while logged in; any other control
    // is ignored.
    host_->onRightButtonUp([this](SkinControl& control) {
        if (&control == avatar_ && context().account.LoggedIn) {
            PopUpAvatarMenu();
        }
    });
}

void PersonalCentrePane::BuildAvatarMenu() {
    menu_ = new SkinMenu(this);
    // For example, "menu_info" gives ":/client/funds/menu_info.svg", rendered at 16×16.
    const auto icon = [](const char* name) {
        return RenderArtwork(QStringLiteral(":/client/funds/%1.svg").arg(QLatin1String(name)),
                             QSize(16, 16));
    };
    // Entries and separators alternate, so the entries land on 1, 3, 5, 7 and 9, matching the
    // entry constants. Adding or moving an entry shifts every later number.
    menu_->addEntry(QStringLiteral("用户信息"), icon("menu_info"), [this] { ShowMyInfo(); });
    menu_->addSeparator();
    menu_->addEntry(QStringLiteral("更换头像"), icon("menu_avatar"), [this] { ChangeAvatar(); });
    menu_->addSeparator();
    menu_->addEntry(QStringLiteral("我的客服"), icon("menu_service"),
                    [this] { OpenCustomerService(); });
    menu_->addSeparator();
    menu_->addEntry(QStringLiteral("注销登录"), icon("menu_logout"), [this] { LogOut(); });
    menu_->addSeparator();
    menu_->addEntry(QStringLiteral("今日订单"), icon("menu_orders"),
                    [this] { OpenTodaysOrders(); });
    // The customer-service manager is for enterprise levels; the login opens the entry.
    menu_->setEntryState(CustomerServiceEntry, SkinMenu::Disabled);
    menu_->setBackgroundPainter(PaintAvatarMenu);
}

// Nothing responds while logged out. The image buttons are handled by their own connections; any
// control matching none of these branches is ignored here.
void PersonalCentrePane::OnClick(const SkinControl& control) {
    if (!context().account.LoggedIn) {
        return;
    }
    if (&control == avatar_) {
        PopUpAvatarMenu();
    } else if (&control == refresh_) {
        RefreshAccount();
    } else if (&control == task_) {
        OpenTasks();
    } else if (&control == signIn_) {
        DailySignIn();
    }
}

void PersonalCentrePane::PopUpAvatarMenu() {
    // Opened from the keyboard, the menu is placed at the avatar's bottom-left corner; opened by
    // mouse, popUp chooses the place.
    if (avatar_->hasFocus()) {
        menu_->exec(avatar_->mapToGlobal(QPoint(0, avatar_->height())));
    } else {
        menu_->popUp();
    }
}

void PersonalCentrePane::ShowAvatar(const QByteArray& picture) {
    EnsureBuilt();
    // Recorded before decoding, so bytes that fail to decode are not decoded again by each later
    // WriteAccountState.
    shownAvatar_ = picture;
    // If setImage reports that the bytes do not decode, the built-in avatar is shown instead.
    if (!avatar_->setImage(picture, Palette::SidePanel)) {
        avatar_->setImage(DefaultAvatarPng(), Palette::SidePanel);
    }
}

void PersonalCentrePane::SetAvatarMenuEntryState(int entry, int state) {
    EnsureBuilt();
    menu_->setEntryState(entry, state);
}

void PersonalCentrePane::WriteAccountState() {
    const AccountState& account = context().account;
    // The name is written even while logged out; the avatar and the menu entry are only updated
    // after login.
    userName_->setText(account.UserName);
    if (!account.LoggedIn) {
        return;
    }
    // Decoded again only when the account's picture changed.
    if (account.Avatar != shownAvatar_) {
        ShowAvatar(account.Avatar);
    }
    // "我的客服" is open to the enterprise levels only.
    const bool personalLevel =
        account.LevelName == Level::Personal || account.LevelName == Level::Professional;
    menu_->setEntryState(CustomerServiceEntry,
                         personalLevel ? SkinMenu::Disabled : SkinMenu::Enabled);
}

void PersonalCentrePane::RefreshAccount() {
    AccountState& account = context().account;
    if (!account.LoggedIn) {
        return;
    }
    EnsureBuilt();
    // The refresh button is bound to this operation for the call; an answer with no value leaves
    // the account untouched.
    ScriptOperation op(context(), refresh_);
    const std::optional<ServerResponse> answer =
        op.call(QStringLiteral("shuaxin.php"), {account.UserName, account.LoginPassword});
    if (!answer) {
        return;
    }
    // ReadRefreshAnswer fills the account; only a Loaded reading goes on to ApplyAccountState.
    switch (ReadRefreshAnswer(account, *answer)) {
        case RefreshReading::Refused:  // in the service's words
            op.refuse(*answer);
            return;
        case RefreshReading::Incomplete:
            op.refuse(IncompleteAnswerMessage);
            return;
        case RefreshReading::OtherAccount:
            // The service answered for another account: nothing of it may be shown.
            op.keepButtonsDisabled();
            context().prompter.EndProgram();
            return;
        case RefreshReading::Loaded:
            break;
    }
    velmora::ApplyAccountState(context());
}

void PersonalCentrePane::DailySignIn() {
    AccountState& account = context().account;
    if (!account.LoggedIn) {
        return;
    }
    EnsureBuilt();
    // A Personal account, a sign-in already made today or automatic sign-in greys the button
    // without calling the service.
    if (account.LevelName == Level::Personal || account.SignedInToday || account.AutoSignIn) {
        signIn_->setDisabled(true);
        return;
    }
    // Unavailable while the answer is read, so that a second press cannot claim twice.
    ScriptOperation op(context(), signIn_);
    const std::optional<ServerResponse> answer =
        op.call(QStringLiteral("qiandao.php"),
                {account.UserName, account.LoginPassword, QStringLiteral("PC")},
                ScriptOperation::Mentions("成功"));
    if (!answer) {
        return;
    }
    // Field 2 carries the new credit, field 3 the amount and field 5 more receipt text.
    const std::optional<Money> credit = AmountField(*answer, 2);
    if (!credit) {
        // A success without the new credit: nothing is taken from it.
        op.refuse(IncompleteAnswerMessage);
        return;
    }
    // The sign-in rules keep the button unavailable for today.
    op.keepButtonsDisabled();
    const QString amount = QString::fromStdString(answer->field(3));
    // The receipt shows before the account is updated; the sidebar redraws only after it is
    // closed.
    context().prompter.SkinMessage(
        SignInReceiptText(amount, QString::fromStdString(answer->field(5))), MessageButtons::Ok,
        QStringLiteral("消息提示"), MessageIcon::None);
    account.AvailableCredit = *credit;
    account.SignedInToday = true;
    account.SignInAmount = amount;
    velmora::ApplyAccountState(context());
}

void PersonalCentrePane::LogOut() {
    AccountState& account = context().account;
    if (!account.LoggedIn) {
        return;
    }
    EnsureBuilt();
    // Nothing is sent to the service unless the user answers Ok.
    const int choice = context().prompter.SkinMessage(
        QStringLiteral("确定注销当前登录账户吗？"), MessageButtons::CancelOk,
        QStringLiteral("注销登录"), MessageIcon::Question);
    if (choice != MessageResult::Ok) {
        return;
    }
    // The menu must not open again while the answer is read.
    ScriptOperation op(context(), avatar_);
    const std::optional<ServerResponse> answer =
        op.call(QStringLiteral("zx.php"), {account.UserName, account.LoginPassword},
                ScriptOperation::Says("成功"));
    if (!answer) {
        return;
    }
    // The customer-service entry goes back to disabled, as in BuildAvatarMenu; the next
    // WriteAccountState after login opens it again by level.
    EndSession(context(), SessionEnd::LoggedOut);
    op.giveBack();
    menu_->setEntryState(CustomerServiceEntry, SkinMenu::Disabled);
    SetPaneSessionState(context(), true);
}

void PersonalCentrePane::ChangeAvatar() {
    AccountState& account = context().account;
    if (!account.LoggedIn) {
        return;
    }
    EnsureBuilt();
    const QString path = context().prompter.OpenFileName(
        QStringLiteral("选择头像文件"), QStringLiteral("图片文件(*.jpg *.bmp *.png *.gif)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty()) {
        return;
    }
    QImageReader reader(path);
    const QImage preview = MakeAvatarPicture(reader.read());
    // A file that cannot be read or made into an avatar leaves the preview null.
    if (preview.isNull()) {
        context().prompter.SystemMessage(
            QStringLiteral(
                "所选文件不是可以读取的图片，头像没有更改。\n请选择 jpg、bmp、png 或 gif "
                "格式的图片文件。"),
            QStringLiteral("提示"), SystemIcon::Warning);
        return;
    }
    // The preview shows before confirmation; declining restores the account's own avatar.
    avatar_->setPixmap(QPixmap::fromImage(preview));
    const SystemResult confirm = context().prompter.SystemMessage(
        QStringLiteral("是否确认更改并上传新头像？"), QStringLiteral("提示"),
        SystemIcon::Information, SystemButtons::OkCancel);
    if (confirm != SystemResult::Ok) {
        ShowAvatar(account.Avatar);
        return;
    }
    // Encoded in memory: the program's folder need not be writable.
    const QByteArray jpeg = EncodeJpeg(preview, 90);
    // This also sets shownAvatar_ to these bytes, so after account.Avatar takes them
    // WriteAccountState does not decode them again.
    ShowAvatar(jpeg);
    // The avatar, and with it its menu, is unavailable for the duration of the upload call.
    avatar_->setDisabled(true);
    const ScriptResult result = CallUnsignedScript(
        context().transport, context().endpoints.PrimaryServerUrl, "touxiang.php",
        {account.UserName.toStdString(), account.LoginPassword.toStdString(),
         jpeg.toBase64().toStdString()});
    avatar_->setDisabled(false);
    // The account keeps the new picture whatever the outcome; only the message that follows
    // depends on it.
    account.Avatar = jpeg;
    velmora::ApplyAccountState(context());
    // A failed upload of another kind shows no message.
    if (result.outcome == ScriptOutcome::FieldNotCarried) {
        context().prompter.SkinMessage(FieldNotCarriedMessage, MessageButtons::Ok, QString(),
                                       MessageIcon::Warning);
    } else if (result.answered() && result.answer.is("成功")) {
        context().prompter.SystemMessage(QStringLiteral("头像上传成功"), QStringLiteral("提示"),
                                         SystemIcon::Information);
    }
}

void PersonalCentrePane::ShowMyInfo() {
    if (!context().account.LoggedIn) {
        return;
    }
    context().prompter.SkinMessage(MyInfoText(context().account), MessageButtons::Ok,
                                   QStringLiteral("我的信息"), MessageIcon::None);
}

void PersonalCentrePane::OpenTasks() {
    if (!context().account.LoggedIn) {
        return;
    }
    // With no request set, nothing opens.
    if (const auto& open = context().panes.requests.openTasks) {
        open();
    }
}

// Runs the request whenever one is set, with no login check.
void PersonalCentrePane::OpenTodaysOrders() {
    if (const auto& open = context().panes.requests.openTodaysOrders) {
        open();
    }
}

void PersonalCentrePane::OpenCustomerService() {
    if (!context().account.LoggedIn) {
        return;
    }
    if (const auto& open = context().panes.requests.openCustomerService) {
        open();
    }
}

// Any of these pointers may be null; the trailing null covers values outside the enum.
QWidget* PersonalCentrePane::SubPaneWidget(SubPane which) const {
    const Panes& panes = context().panes;
    switch (which) {
        case SubPane::FundsOverview:
            return panes.fundsOverview;
        case SubPane::ServiceOpening:
            return panes.serviceOpening;
        case SubPane::Upgrade:
            return panes.upgrade;
        case SubPane::Feature:
            return panes.feature;
        case SubPane::PasswordChange:
            return panes.shell.passwordChange;
    }
    return nullptr;
}

void PersonalCentrePane::ShowCentreSubPane(SubPane which) {
    const AccountState& account = context().account;
    if (!account.LoggedIn) {
        return;
    }
    EnsureBuilt();
    if (which == SubPane::Upgrade) {
        if (account.LevelName == Level::EnterpriseFlagship) {
            // The button stays unavailable while the message is open, so it cannot be pressed
            // again behind it.
            level_->setDisabled(true);
            context().prompter.SkinMessage(
                QStringLiteral("您已经为最高级别,享受系统的所有功能与最高特权服务"),
                MessageButtons::Ok, QString(), MessageIcon::Information);
            level_->setDisabled(false);
            return;
        }
        // Without a paid level there is nothing to upgrade: the service is opened instead.
        if (account.LevelName == Level::Personal) {
            which = SubPane::ServiceOpening;
        }
    }
    // Every other sub-pane is hidden before the chosen one is shown and raised; raising keeps it
    // above the sidebar rules. For example, "账户升级" at Personal level shows the service-opening
    // pane and hides the upgrade pane.
    const SubPane all[] = {SubPane::FundsOverview, SubPane::ServiceOpening, SubPane::Upgrade,
                           SubPane::Feature, SubPane::PasswordChange};
    for (SubPane subPane : all) {
        // Sub-panes that were never created are skipped.
        if (QWidget* widget = SubPaneWidget(subPane); widget != nullptr && subPane != which) {
            widget->hide();
        }
    }
    if (QWidget* shown = SubPaneWidget(which)) {
        shown->show();
        shown->raise();
    }
}

void PersonalCentrePane::ReturnToLogin() {
    EnsureBuilt();
    EndSession(context(), SessionEnd::NewLevel);
    // The avatar is made available again after the session ends.
    avatar_->setDisabled(false);
}

}  // namespace velmora
