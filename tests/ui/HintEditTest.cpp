/*
 * Tests HintEdit, a line edit that shows its hint in grey while it has no value and no focus. The
 * tests cover how focus events, typing, setValue and clearToHint switch it between hint and the
 * user's text and colour, and that a masked box hides only the user's text. They also cover that
 * the length limit applies only to typed text, and the context menu built by BuildEditContextMenu,
 * with each entry's state and action. Most tests fake focus by sending QFocusEvent directly; one
 * uses real keyboard focus through an active window.
 */
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include "UiTestSupport.h"
#include "ui/EditContextMenu.h"
#include "ui/HintEdit.h"
#include "ui/SkinMenu.h"

namespace velmora {
namespace {

using testing::UiTest;

// The palette Text colours expected for the hint and for the user's own text.
const QColor HintGrey(192, 192, 192);
const QColor TypingGrey(96, 96, 96);

class HintEditTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window_ = std::make_unique<QWidget>();
        window_->resize(400, 200);
        // name_ is a plain box and password_ is masked (the trailing true); both belong to
        // window_.
        name_ = new HintEdit(window_.get(), QRect(10, 10, 303, 32), QStringLiteral("用户名"));
        password_ =
            new HintEdit(window_.get(), QRect(10, 60, 303, 32), QStringLiteral("登录密码"), true);
        window_->show();
    }
    void TearDown() override {
        window_.reset();
        UiTest::TearDown();
    }

    // Focus changes as the window system reports them.
    static void FocusIn(QWidget* w, Qt::FocusReason reason = Qt::TabFocusReason) {
        // Sending the event directly changes what HintEdit sees without moving real focus, so
        // hasFocus() stays false in these tests.
        QFocusEvent event(QEvent::FocusIn, reason);
        QApplication::sendEvent(w, &event);
    }
    static void FocusOut(QWidget* w, Qt::FocusReason reason = Qt::TabFocusReason) {
        QFocusEvent event(QEvent::FocusOut, reason);
        QApplication::sendEvent(w, &event);
    }
    static QColor TextColour(const QLineEdit* e) { return e->palette().color(QPalette::Text); }

    std::unique_ptr<QWidget> window_;
    HintEdit* name_ = nullptr;
    HintEdit* password_ = nullptr;
};

TEST_F(HintEditTest, ShowsItsHintInGreyWhileEmptyAndUnfocused) {
    EXPECT_TRUE(name_->showsHint());
    // While the hint shows, text() returns the hint and value() stays empty; the tests check both.
    EXPECT_EQ(name_->text(), QStringLiteral("用户名"));
    EXPECT_EQ(TextColour(name_), HintGrey);
    EXPECT_TRUE(name_->value().isEmpty());
    EXPECT_TRUE(name_->isEmptyOrHint());
    // The hint of a masked box is readable.
    EXPECT_EQ(password_->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(password_->text(), QStringLiteral("登录密码"));
}

TEST_F(HintEditTest, FocusEmptiesTheBoxAndLeavingItEmptyBringsTheHintBack) {
    FocusIn(name_);
    EXPECT_FALSE(name_->showsHint());
    EXPECT_TRUE(name_->text().isEmpty());
    EXPECT_EQ(TextColour(name_), TypingGrey);
    FocusOut(name_);
    EXPECT_TRUE(name_->showsHint());
    EXPECT_EQ(name_->text(), QStringLiteral("用户名"));
    EXPECT_EQ(TextColour(name_), HintGrey);
}

TEST_F(HintEditTest, TypedTextStaysWhenTheFocusLeaves) {
    FocusIn(name_);
    // insert stands for typing after focus has emptied the box.
    name_->insert(QStringLiteral("alice"));
    FocusOut(name_);
    EXPECT_FALSE(name_->showsHint());
    EXPECT_EQ(name_->value(), QStringLiteral("alice"));
    EXPECT_EQ(TextColour(name_), TypingGrey);
    FocusIn(name_);
    EXPECT_EQ(name_->value(), QStringLiteral("alice"));
}

TEST_F(HintEditTest, MaskedBoxHidesOnlyTheUsersText) {
    FocusIn(password_);
    EXPECT_EQ(password_->echoMode(), QLineEdit::Password);
    password_->insert(QStringLiteral("secret1"));
    FocusOut(password_);
    EXPECT_EQ(password_->echoMode(), QLineEdit::Password);
    EXPECT_EQ(password_->value(), QStringLiteral("secret1"));
    // clearToHint on an unfocused box brings the hint back and turns masking off again.
    password_->clearToHint();
    EXPECT_TRUE(password_->showsHint());
    EXPECT_EQ(password_->echoMode(), QLineEdit::Normal);
}

TEST_F(HintEditTest, KeysWithoutAFocusEventStartTheUsersTextMasked) {
    // A key can arrive before the box heard of its focus (a window activated under it).
    QKeyEvent key(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, QStringLiteral("s"));
    QApplication::sendEvent(password_, &key);
    EXPECT_FALSE(password_->showsHint());
    EXPECT_EQ(password_->value(), QStringLiteral("s"));
    EXPECT_EQ(password_->echoMode(), QLineEdit::Password);

    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    // Shift carries no text, so the hint stays.
    QApplication::sendEvent(name_, &tab);  // a key that types nothing leaves the hint alone
    EXPECT_TRUE(name_->showsHint());
}

TEST_F(HintEditTest, TextEqualToTheHintCountsAsEmpty) {
    // Typed by the user, the hint's own words are taken for the hint.
    password_->setValue(QStringLiteral("登录密码"));
    EXPECT_FALSE(password_->showsHint());
    EXPECT_TRUE(password_->isEmptyOrHint());
    FocusIn(password_);
    EXPECT_TRUE(password_->text().isEmpty());

    const struct {
        QString value;
        bool empty;
    } rows[] = {{QString(), true},
                {QStringLiteral("用户名"), true},
                {QStringLiteral("用户名1"), false},
                {QStringLiteral(" "), false}};
    for (const auto& row : rows) {
        name_->setValue(row.value);
        EXPECT_EQ(name_->isEmptyOrHint(), row.empty) << row.value.toStdString();
    }
}

TEST_F(HintEditTest, SetValueAndClearToHintFollowTheFocus) {
    name_->setValue(QStringLiteral("bob"));
    EXPECT_EQ(name_->value(), QStringLiteral("bob"));
    EXPECT_EQ(TextColour(name_), TypingGrey);
    name_->clearToHint();
    EXPECT_TRUE(name_->showsHint());
    // With the real keyboard focus: a focused box is left empty for typing.
    QApplication::setActiveWindow(window_.get());
    name_->setFocus();
    ASSERT_TRUE(name_->hasFocus());
    EXPECT_FALSE(name_->showsHint());
    name_->setValue(QStringLiteral("x"));
    // With focus held, clearToHint leaves the box empty for typing; the hint returns only when
    // focus moves to password_.
    name_->clearToHint();
    EXPECT_FALSE(name_->showsHint());
    EXPECT_TRUE(name_->text().isEmpty());
    password_->setFocus();
    EXPECT_TRUE(name_->showsHint());
    EXPECT_EQ(password_->echoMode(), QLineEdit::Password);
}

TEST_F(HintEditTest, LengthLimitAppliesToTheUsersTextOnly) {
    HintEdit code(window_.get(), QRect(10, 110, 100, 32), QStringLiteral("请输入短信验证码"));
    // A limit of 4 on a box whose hint has 8 characters: the hint still shows whole, while
    // "123456" typed in is cut to "1234".
    code.setMaxLength(4);
    EXPECT_EQ(code.text(), QStringLiteral("请输入短信验证码"));
    FocusIn(&code);
    code.insert(QStringLiteral("123456"));
    EXPECT_EQ(code.value(), QStringLiteral("1234"));
    code.clearToHint();
    EXPECT_EQ(code.text(), QStringLiteral("请输入短信验证码"));
}

TEST_F(HintEditTest, AContextMenuDoesNotBringTheHintBack) {
    FocusIn(name_);
    // Focus lost to a popup (the context menu) leaves the box in typing state, and regaining it
    // the same way keeps it empty.
    FocusOut(name_, Qt::PopupFocusReason);
    EXPECT_FALSE(name_->showsHint());
    FocusIn(name_, Qt::PopupFocusReason);
    EXPECT_TRUE(name_->text().isEmpty());
}

TEST_F(HintEditTest, ContextMenuHasTheClientsEntries) {
    const auto menu = BuildEditContextMenu(name_);
    // Entries are numbered from 1: captions at 1, 2, 3 and 5, with the separator at 4.
    ASSERT_EQ(menu->count(), 5);
    EXPECT_EQ(menu->caption(1), QStringLiteral("剪切(&T)"));
    EXPECT_EQ(menu->caption(2), QStringLiteral("复制(&C)"));
    EXPECT_EQ(menu->caption(3), QStringLiteral("粘贴(&P)"));
    EXPECT_TRUE(menu->isSeparator(4));
    EXPECT_EQ(menu->caption(5), QStringLiteral("全部选择(&A)"));
    // CustomContextMenu means right-clicking uses the box's own menu instead of the default
    // QLineEdit one.
    EXPECT_EQ(name_->contextMenuPolicy(), Qt::CustomContextMenu);
}

TEST_F(HintEditTest, ContextMenuEntriesActOnlyWhereTheyCan) {
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    struct Row {
        const char* name;
        std::function<void()> arrange;
        QLineEdit* edit;
        int cut, copy, paste, selectAll;
    };
    QLineEdit plain(window_.get());
    // A plain QLineEdit with the same menu, so the read-only row can check a box that is not a
    // HintEdit.
    InstallEditContextMenu(&plain);
    const int on = SkinMenu::Enabled;
    const int off = SkinMenu::Disabled;
    // Rows run in order on the same boxes, and the first relies on name_ still showing its hint.
    // The expected states are: with the hint shown, only Paste is on; a masked selection can be
    // neither cut nor copied; a read-only selection can be copied but neither cut nor pasted into.
    const Row rows[] = {
        {"hint shown: nothing of the user's", [] {}, name_, off, off, on, off},
        {"text without selection", [this] { name_->setValue(QStringLiteral("abc")); }, name_, off,
         off, on, on},
        {"text selected",
         [this] {
             name_->setValue(QStringLiteral("abc"));
             name_->selectAll();
         },
         name_, on, on, on, on},
        {"masked text selected: never copied out",
         [this] {
             password_->setValue(QStringLiteral("pw"));
             password_->selectAll();
         },
         password_, off, off, on, on},
        {"read-only selected",
         [&plain] {
             plain.setText(QStringLiteral("ro"));
             plain.setReadOnly(true);
             plain.selectAll();
         },
         &plain, off, on, off, on},
    };
    for (const Row& row : rows) {
        // Each row sets up its own state before the menu is built, since the menu reads the box's
        // state when it is made.
        row.arrange();
        const auto menu = BuildEditContextMenu(row.edit);
        EXPECT_EQ(menu->entryState(EditMenuEntry::Cut), row.cut) << row.name;
        EXPECT_EQ(menu->entryState(EditMenuEntry::Copy), row.copy) << row.name;
        EXPECT_EQ(menu->entryState(EditMenuEntry::Paste), row.paste) << row.name;
        EXPECT_EQ(menu->entryState(EditMenuEntry::SelectAll), row.selectAll) << row.name;
    }
}

TEST_F(HintEditTest, ContextMenuEntriesDoWhatTheySay) {
    QApplication::clipboard()->setText(QStringLiteral("13800138000"));
    // Pasting into a box that shows its hint replaces the hint.
    RunEditContextEntry(name_, EditMenuEntry::Paste);
    EXPECT_EQ(name_->value(), QStringLiteral("13800138000"));
    EXPECT_EQ(TextColour(name_), TypingGrey);

    RunEditContextEntry(name_, EditMenuEntry::SelectAll);
    EXPECT_EQ(name_->selectedText(), QStringLiteral("13800138000"));
    // The clipboard is cleared first, so the next check proves Copy wrote it.
    QApplication::clipboard()->clear();
    RunEditContextEntry(name_, EditMenuEntry::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("13800138000"));
    // After SelectAll, Cut removes the whole text, and text() is empty rather than showing the
    // hint.
    RunEditContextEntry(name_, EditMenuEntry::Cut);
    EXPECT_TRUE(name_->text().isEmpty());
}

}  // namespace
}  // namespace velmora
