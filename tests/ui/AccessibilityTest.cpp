/*
 * Checks the accessibility interfaces that InstallSkinAccessibility gives the skin controls. It
 * covers the role and name each control reports, a name and state that follow later changes, a
 * press action that clicks only while the button is enabled, and a message box that reads as a
 * dialog with its text and buttons. Each test builds its controls on a shown 600x400 pane that the
 * fixture owns.
 */
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QPushButton>
#include <QWidget>

#include "UiTestSupport.h"
#include "ui/Accessibility.h"
#include "ui/SkinImage.h"
#include "ui/SkinLabel.h"
#include "ui/SkinLinkLabel.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinNavButton.h"
#include "ui/SkinPanel.h"
#include "ui/SkinPictureButton.h"

namespace velmora {
namespace {

using testing::UiTest;

class AccessibilityTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Called in SetUp, so it is in place before any test queries an interface.
        InstallSkinAccessibility();
        // Controls are created with pane_ as their parent and are deleted with it, so the raw
        // pointers in the tests need no delete.
        pane_ = std::make_unique<QWidget>();
        pane_->resize(600, 400);
        pane_->show();
    }
    void TearDown() override {
        // The pane and its controls go before the base fixture tears down.
        pane_.reset();
        UiTest::TearDown();
    }
    std::unique_ptr<QWidget> pane_;
};

TEST_F(AccessibilityTest, ControlsExposeTheirRoleAndText) {
    struct Row {
        QWidget* control;
        QAccessible::Role role;
        QString name;
    };
    // The image and panel rows expect an empty name, as they are made without any text.
    const Row rows[] = {
        {new SkinPictureButton(pane_.get(), QRect(216, 280, 303, 32), QStringLiteral("登录系统"),
                               PictureButtonStyle::Primary()),
         QAccessible::Button, QStringLiteral("登录系统")},
        {new SkinNavButton(pane_.get(), QRect(20, 32, 90, 90), QStringLiteral("用户中心")),
         QAccessible::Button, QStringLiteral("用户中心")},
        {new SkinLabel(pane_.get(), QRect(0, 0, 100, 20), QStringLiteral("经检测当前登录环境安全"),
                       Qt::gray),
         QAccessible::StaticText, QStringLiteral("经检测当前登录环境安全")},
        {new SkinLinkLabel(pane_.get(), QRect(0, 0, 80, 18), QStringLiteral("找回密码"), Qt::blue),
         QAccessible::Link, QStringLiteral("找回密码")},
        {new SkinImage(pane_.get(), QRect(0, 0, 100, 100)), QAccessible::Graphic, QString()},
        {new SkinPanel(pane_.get(), QRect(0, 0, 100, 100), Qt::white, Qt::gray), QAccessible::Pane,
         QString()},
    };
    for (const Row& row : rows) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(row.control);
        ASSERT_NE(face, nullptr);
        // Streaming the name tells which row failed.
        EXPECT_EQ(face->role(), row.role) << row.name.toStdString();
        EXPECT_EQ(face->text(QAccessible::Name), row.name);
    }
}

TEST_F(AccessibilityTest, NamesFollowTheTextAndStatesTheControl) {
    // Created with "0" and then changed, so the check shows the name follows the current text
    // rather than the constructor's.
    auto* label = new SkinLabel(pane_.get(), QRect(0, 0, 100, 20), QStringLiteral("0"), Qt::gray);
    label->setText(QStringLiteral("4,990.00"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name),
              QStringLiteral("4,990.00"));

    auto* nav = new SkinNavButton(pane_.get(), QRect(0, 0, 90, 90), QStringLiteral("资金管理"));
    QAccessibleInterface* navFace = QAccessible::queryAccessibleInterface(nav);
    // A nav button reads as checkable, and setSelected shows up as the checked state.
    EXPECT_TRUE(navFace->state().checkable);
    EXPECT_FALSE(navFace->state().checked);
    nav->setSelected(true);
    EXPECT_TRUE(navFace->state().checked);
    nav->setDisabled(true);
    EXPECT_TRUE(navFace->state().disabled);
}

TEST_F(AccessibilityTest, PressActionClicksTheButton) {
    auto* button = new SkinPictureButton(pane_.get(), QRect(0, 0, 100, 30), QStringLiteral("刷 新"),
                                         PictureButtonStyle());
    int clicks = 0;
    QObject::connect(button, &SkinControl::clicked, [&] { ++clicks; });
    QAccessibleActionInterface* actions =
        QAccessible::queryAccessibleInterface(button)->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1);
    // Once the button is disabled, a second press action must not emit clicked, so clicks stays at
    // 1.
    button->setDisabled(true);
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1);
}

TEST_F(AccessibilityTest, MessageBoxReadsAsADialogWithItsTextAndButtons) {
    // The title is expected to become the dialog's Name and the message its Description.
    SkinMessageBox box(pane_.get(), QStringLiteral("确定注销当前登录账户吗？"),
                       MessageButtons::CancelOk, QStringLiteral("注销登录"), MessageIcon::Question);
    box.show();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&box);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::Dialog);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("注销登录"));
    EXPECT_EQ(face->text(QAccessible::Description), QStringLiteral("确定注销当前登录账户吗？"));

    QStringList buttons;
    bool textFound = false;
    // Only the direct children are walked; the buttons and the message text are looked for among
    // them.
    for (int i = 0; i < face->childCount(); ++i) {
        QAccessibleInterface* child = face->child(i);
        if (child->role() == QAccessible::Button) {
            buttons << child->text(QAccessible::Name);
        }
        if (child->role() == QAccessible::StaticText &&
            child->text(QAccessible::Name) == QStringLiteral("确定注销当前登录账户吗？")) {
            textFound = true;
        }
    }
    // Both lists are sorted, so the order of the children does not matter. Three buttons are
    // expected: a close button plus the cancel and confirm buttons of CancelOk.
    buttons.sort();
    QStringList expected{QStringLiteral("关闭"), QStringLiteral("取消"), QStringLiteral("确认")};
    expected.sort();
    EXPECT_EQ(buttons, expected);
    EXPECT_TRUE(textFound);
}

}  // namespace
}  // namespace velmora
