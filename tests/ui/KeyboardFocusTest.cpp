#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <functional>
#include <vector>

#include "UiTestSupport.h"
#include "ui/InputHold.h"
#include "ui/KeyboardFocus.h"
#include "ui/SkinCheckBox.h"
#include "ui/SkinHost.h"
#include "ui/SkinLinkLabel.h"
#include "ui/SkinNavButton.h"
#include "ui/SkinPictureButton.h"
#include "ui/SkinRadioButton.h"
#include "ui/SkinStyle.h"

namespace velmora {
namespace {

using testing::PixelOf;
using testing::UiTest;

// A window laid out like a pane: a side bar beside a page, the page's controls created out of
// their visual order, and the helpers that must never be reached.
class KeyboardFocusTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window_ = std::make_unique<QWidget>();
        window_->resize(600, 400);
        host_ = new SkinHost(window_.get());
        host_->onClick([this](SkinControl& c) { clicks_.push_back(&c); });

        auto* side = new QWidget(window_.get());
        side->setGeometry(0, 0, 100, 400);
        // Created bottom first: the order Tab follows is the one on the screen.
        second_ = new SkinNavButton(side, QRect(0, 50, 100, 50), QStringLiteral("二"),
                                    NavButtonStyle::SideBar());
        first_ = new SkinNavButton(side, QRect(0, 0, 100, 50), QStringLiteral("一"),
                                   NavButtonStyle::SideBar());

        page_ = new QWidget(window_.get());
        page_->setGeometry(110, 0, 490, 400);
        link_ = new SkinLinkLabel(page_, QRect(10, 60, 80, 20), QStringLiteral("链接"),
                                  QColor(0, 136, 255));
        // The toolkit's own state pictures (no files in an empty folder).
        button_ =
            new SkinPictureButton(page_, QRect(220, 10, 80, 30), QStringLiteral("搜索"),
                                  PictureButtonStyle::Sidebar(
                                      SkinPictureButton::LoadButtonStateImages(QDir(dir_.path()))));
        edit_ = new QLineEdit(page_);
        edit_->setGeometry(10, 12, 200, 24);
        notice_ = new SkinCheckBox(page_, QRect(10, 200, 200, 24), QStringLiteral("我已了解"));
        auto* hidden = new SkinPictureButton(page_, QRect(10, 100, 80, 30), QStringLiteral("藏"),
                                             PictureButtonStyle::Primary());
        hidden->hide();
        auto* disabled = new SkinPictureButton(page_, QRect(100, 100, 80, 30), QStringLiteral("停"),
                                               PictureButtonStyle::Primary());
        disabled->setEnabled(false);
        holder_ = new QWidget(page_);
        holder_->setGeometry(300, 100, 24, 24);
        holder_->setFocusPolicy(Qt::StrongFocus);
        optionA_ = new SkinRadioButton(page_, QRect(10, 300, 100, 24), QStringLiteral("甲"));
        optionB_ = new SkinRadioButton(page_, QRect(120, 300, 100, 24), QStringLiteral("乙"));
        optionB_->setChecked(true);

        // A sub-pane stacked over the lower part of the page, as the transfer pane lies over the
        // top-up page.
        cover_ = new QWidget(window_.get());
        cover_->setGeometry(110, 150, 490, 250);
        new SkinHost(cover_);
        coverButton_ = new SkinPictureButton(cover_, QRect(10, 10, 80, 30), QStringLiteral("转 入"),
                                             PictureButtonStyle::Primary());
        window_->show();
        QApplication::setActiveWindow(window_.get());
    }
    void TearDown() override {
        window_.reset();
        UiTest::TearDown();
    }

    std::vector<QWidget*> Visited(int steps, bool forward) {
        std::vector<QWidget*> visited;
        for (int i = 0; i < steps; ++i) {
            QWidget* from = QApplication::focusWidget();
            QTest::keyClick(from != nullptr ? from : window_.get(),
                            forward ? Qt::Key_Tab : Qt::Key_Backtab,
                            forward ? Qt::NoModifier : Qt::ShiftModifier);
            visited.push_back(QApplication::focusWidget());
        }
        return visited;
    }

    QTemporaryDir dir_;
    std::unique_ptr<QWidget> window_;
    SkinHost* host_ = nullptr;
    std::vector<SkinControl*> clicks_;
    SkinNavButton* first_ = nullptr;
    SkinNavButton* second_ = nullptr;
    QWidget* page_ = nullptr;
    SkinLinkLabel* link_ = nullptr;
    SkinPictureButton* button_ = nullptr;
    QLineEdit* edit_ = nullptr;
    SkinCheckBox* notice_ = nullptr;
    QWidget* holder_ = nullptr;
    SkinRadioButton* optionA_ = nullptr;
    SkinRadioButton* optionB_ = nullptr;
    QWidget* cover_ = nullptr;
    SkinPictureButton* coverButton_ = nullptr;
};

TEST_F(KeyboardFocusTest, TabFollowsTheScreenAndSkipsWhatCannotBeSeenOrUsed) {
    // The side bar's column first, then the page row by row; the hidden, the disabled, the bare
    // holder, the unchosen option and everything under the cover are left out.
    const std::vector<QWidget*> shown = {first_, second_, edit_, button_, link_, coverButton_};
    EXPECT_EQ(TabOrder(window_.get()), shown);

    first_->setFocus();
    EXPECT_EQ(Visited(6, true),
              (std::vector<QWidget*>{second_, edit_, button_, link_, coverButton_, first_}));
    EXPECT_EQ(Visited(2, false), (std::vector<QWidget*>{coverButton_, link_}));

    // From the invisible holder Tab goes on from its place on the page.
    holder_->setFocus();
    EXPECT_EQ(Visited(1, true), (std::vector<QWidget*>{coverButton_}));

    // The cover gone, what lay under it is reached: the notice and the chosen option only.
    cover_->hide();
    EXPECT_EQ(TabOrder(window_.get()),
              (std::vector<QWidget*>{first_, second_, edit_, button_, link_, notice_->checkBox(),
                                     optionB_->radioButton()}));
}

TEST_F(KeyboardFocusTest, ATabCycleKeepsTheFocusAmongItsMembers) {
    auto* other = new QLineEdit(page_);
    other->setGeometry(10, 40, 200, 16);
    other->show();
    SetTabCycle({edit_, other});
    edit_->setFocus();
    EXPECT_EQ(Visited(3, true), (std::vector<QWidget*>{other, edit_, other}));
    EXPECT_EQ(Visited(1, false), (std::vector<QWidget*>{edit_}));
}

TEST_F(KeyboardFocusTest, SpaceAndEnterActAsAClickOnlyWhereAClickWould) {
    cover_->hide();
    const struct {
        const char* name;
        std::function<QWidget*()> focus;
        SkinControl* control;
    } cases[] = {
        {"navigation button", [this] { return first_; }, first_},
        {"picture button", [this] { return button_; }, button_},
        {"link label", [this] { return link_; }, link_},
        {"check box", [this] { return notice_->checkBox(); }, notice_},
        {"option button", [this] { return optionA_->radioButton(); }, optionA_},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clicks_.clear();
        QWidget* target = c.focus();
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Space);
        QTest::keyClick(target, Qt::Key_Return);
        QTest::keyClick(target, Qt::Key_Enter);
        EXPECT_EQ(clicks_, std::vector<SkinControl*>(3, c.control));

        // Disabled, or while an answer is awaited: nothing.
        clicks_.clear();
        {
            InputHold hold;
            c.control->activate();
        }
        c.control->setEnabled(false);
        QTest::keyClick(target, Qt::Key_Return);
        c.control->setEnabled(true);
        EXPECT_TRUE(clicks_.empty());
    }
    // A modified key is no click.
    clicks_.clear();
    button_->setFocus();
    QTest::keyClick(button_, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(clicks_.empty());
}

TEST_F(KeyboardFocusTest, TheFocusShowsAsARingInTheSkinsColours) {
    const struct {
        const char* name;
        SkinControl* control;
        QColor ring;
    } cases[] = {
        {"picture button", button_, QColor(0, 136, 255)},
        {"side tab", first_, QColor(0, 136, 255)},
        {"link label", link_, QColor(0, 136, 255)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint edge(0, c.control->height() / 2);
        window_->setFocus();
        ASSERT_FALSE(c.control->hasFocus());
        EXPECT_NE(PixelOf(c.control, edge), c.ring);
        c.control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(c.control->hasFocus());
        EXPECT_EQ(PixelOf(c.control, edge), c.ring);
    }
    // The top bar's ring is white: the accent would vanish on its dark band.
    SkinNavButton top(window_.get(), QRect(300, 300, 90, 90), QStringLiteral("用户中心"),
                      NavButtonStyle::TopBar());
    top.setFocus(Qt::TabFocusReason);
    EXPECT_EQ(PixelOf(&top, QPoint(0, 45)), QColor(Qt::white));

    // A picture button with the focus also shows its hot picture.
    window_->setFocus();
    EXPECT_EQ(button_->currentImage(), button_->style().normal);
    button_->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(button_->currentImage(),
              button_->style().hot.isNull() ? button_->style().normal : button_->style().hot);
}

TEST_F(KeyboardFocusTest, ACaretIsReleasedButAKeyboardChoiceKeepsTheFocus) {
    cover_->hide();
    edit_->setFocus();
    ReleaseCaret(holder_);
    EXPECT_TRUE(holder_->hasFocus());
    button_->setFocus(Qt::TabFocusReason);
    ReleaseCaret(holder_);
    EXPECT_TRUE(button_->hasFocus());
}

TEST_F(KeyboardFocusTest, FirstInputIsTheFirstBoxElseTheFirstControl) {
    EXPECT_EQ(FirstInput(window_.get()), edit_);
    EXPECT_EQ(FirstInput(cover_), coverButton_);
    FocusFirstInput(window_.get());
    EXPECT_TRUE(edit_->hasFocus());
    FocusFirstControl(window_.get());
    EXPECT_TRUE(first_->hasFocus());
}

}  // namespace
}  // namespace velmora
