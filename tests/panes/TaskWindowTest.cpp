/*
 * Checks the task window and the customer-service window, both frameless windows opened over the
 * main window. It covers their size, title and control geometry, how the two tasks follow the
 * account's level, progress and codes, copying to the clipboard with a plain notice, dragging by
 * the background and closing by the close button. Open builds the windows, fills the sample
 * account for a level and sets TaskProgress and TaskCodes before the window is created. The window
 * is held in a QPointer, so a test can see when closing has deleted it.
 */
#include <QLabel>
#include <QPointer>
#include <QTest>

#include "ClientFixture.h"
#include "rewards/CustomerServiceWindow.h"
#include "rewards/ProgressCanvas.h"
#include "rewards/TaskWindow.h"
#include "ui/EstimateTextWidth.h"
#include "ui/SkinImage.h"
#include "ui/SkinLabel.h"
#include "ui/SkinPictureButton.h"

namespace velmora::testing {
namespace {

class TaskWindowTest : public ClientFixture {
protected:
    // The default codes "A1#B2" hold two codes separated by '#'.
    TaskWindow* Open(const QString& level, const QString& progress = QStringLiteral("998"),
                     const QString& codes = QStringLiteral("A1#B2")) {
        BuildWindows();
        FillAccount(SampleLoginFields(level));
        account.TaskProgress = progress;
        account.TaskCodes = codes;
        window = new TaskWindow(context, panes().mainWindow);
        window->show();
        return window;
    }

    // QPointer turns null once the window is deleted; the close tests check exactly that.
    QPointer<TaskWindow> window;
};

TEST_F(TaskWindowTest, IsAFramelessWindowOfItsOwn) {
    Open(Level::Professional);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("我的任务"));
    EXPECT_EQ(window->size(), QSize(759, 463));
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->closeButton()->geometry(), QRect(722, 10, 24, 24));
    EXPECT_EQ(window->avatar()->geometry(), QRect(15, 25, 46, 46));
    EXPECT_FALSE(window->avatar()->pixmap().isNull());
    EXPECT_EQ(window->task2Reward()->text(), QStringLiteral("4000元升级费用"));
    EXPECT_EQ(window->task2Progress()->geometry(), QRect(127, 60, 80, 14));

    QTest::mouseClick(window->closeButton(), Qt::LeftButton);
    // Delivering the posted DeferredDelete events lets a deleteLater on close take effect before
    // the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

// Task 1 counts as done from Professional up. Task 2 counts progress only at flagship level: the
// other levels show "0 / 999" whatever the progress, even 5000 at EnterpriseCustom. At flagship,
// 998 is running, 999 is done with an empty canvas, and an empty progress shows " / 999" and still
// counts as running.
TEST_F(TaskWindowTest, ShowsEachTaskByLevelAndProgress) {
    const struct {
        QString level;
        const char* progress;
        bool task1Done;
        const char* count;  // null: the canvas stays empty
        bool task2Done;
        bool running;
    } cases[] = {
        {Level::Personal, "998", false, "0 / 999", false, false},
        {Level::Professional, "998", true, "0 / 999", false, false},
        {Level::EnterpriseCustom, "5000", true, "0 / 999", false, false},
        {Level::EnterpriseFlagship, "998", true, "998 / 999", false, true},
        {Level::EnterpriseFlagship, "999", true, nullptr, true, false},
        {Level::EnterpriseFlagship, "", true, " / 999", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.level.toStdString() << " " << c.progress);
        Open(c.level, QString::fromUtf8(c.progress));
        for (int n = 1; n <= 2; ++n) {
            EXPECT_EQ(window->codeLabel(n)->isVisible(), c.task1Done);
            EXPECT_EQ(window->copyButton(n)->isVisible(), c.task1Done);
        }
        EXPECT_EQ(window->task1Done()->isVisible(), c.task1Done);
        EXPECT_EQ(window->task1Progress()->isVisible(), !c.task1Done);
        EXPECT_EQ(window->task1State()->isVisible(), !c.task1Done);

        const ProgressCanvas& canvas = *window->task2Progress();
        if (c.count == nullptr) {
            EXPECT_TRUE(canvas.pieces().empty());
        } else {
            EXPECT_EQ(canvas.text(), QString::fromUtf8(c.count));
            // The canvas draws the count as two pieces, the first orange (255, 128, 0) and the
            // second grey.
            ASSERT_EQ(canvas.pieces().size(), 2u);
            EXPECT_EQ(canvas.pieces()[0].colour, QColor(255, 128, 0));
            EXPECT_EQ(canvas.pieces()[1].colour, QColor(96, 96, 96));
        }
        EXPECT_EQ(window->task2Done()->isVisible(), c.task2Done);
        EXPECT_EQ(window->task2Running()->isVisible(), c.running);
        // Done, running and the state label are exclusive: the state label shows only when task 2
        // is neither done nor running.
        EXPECT_EQ(window->task2State()->isVisible(), !c.task2Done && !c.running);
    }
}

// Codes are split at '#' and only the first two are shown; a missing code is empty. Labels sit at
// x 129 and 278 on y 78, as wide as EstimateTextWidth at size 9 gives. Each copy button starts 5
// pixels after its label's right edge, so an empty code still gets a button at 129 + width + 5.
TEST_F(TaskWindowTest, CodesAreSizedToTheirTextWithTheCopyButtonsRightAfter) {
    const struct {
        const char* codes;
        const char* first;
        const char* second;
    } cases[] = {
        {"A1#B2", "A1", "B2"},
        {"VM600-8842#VM600-9913", "VM600-8842", "VM600-9913"},
        {"ONLYONE", "ONLYONE", ""},
        {"", "", ""},
        {"券一#券二#券三", "券一", "券二"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codes);
        Open(Level::EnterpriseStandard, QStringLiteral("3"), QString::fromUtf8(c.codes));
        const char* expected[] = {c.first, c.second};
        const int lefts[] = {129, 278};
        for (int n = 1; n <= 2; ++n) {
            QLabel* code = window->codeLabel(n);
            EXPECT_EQ(code->text(), QString::fromUtf8(expected[n - 1]));
            EXPECT_EQ(code->geometry(),
                      QRect(lefts[n - 1], 78, EstimateTextWidth(code->text(), 9), 16));
            EXPECT_EQ(window->copyButton(n)->geometry(),
                      QRect(code->x() + code->width() + 5, 78, 35, 18));
        }
    }
}

TEST_F(TaskWindowTest, CopyingPutsTheCodeOnTheClipboard) {
    Open(Level::Professional, QStringLiteral("0"), QStringLiteral("VM600-8842#VM600-9913"));
    for (int n = 1; n <= 2; ++n) {
        // Clearing the messages each round makes the count of 1 cover only this click's notice.
        prompter.messages.clear();
        QTest::mouseClick(window->copyButton(n), Qt::LeftButton);
        EXPECT_EQ(prompter.clipboard,
                  n == 1 ? QStringLiteral("VM600-8842") : QStringLiteral("VM600-9913"));
        ASSERT_EQ(prompter.messages.size(), 1u);
        // The notice is a plain system box with the Information icon, not a skinned one, and the
        // copy button stays enabled afterwards.
        EXPECT_FALSE(prompter.last()->skinned);
        EXPECT_EQ(prompter.last()->text, QStringLiteral("复制成功"));
        EXPECT_EQ(prompter.last()->title, QStringLiteral("提示"));
        EXPECT_EQ(prompter.last()->systemIcon, SystemIcon::Information);
        EXPECT_TRUE(window->copyButton(n)->isEnabled());
    }
}

TEST_F(TaskWindowTest, PressingTheBackgroundDragsTheWindow) {
    Open(Level::Professional);
    const QPoint start = window->pos();
    const QPoint grip(100, 300);  // on the side bar, away from every control
    // The grip must hit no child, so the press reaches the window itself.
    ASSERT_EQ(window->childAt(grip), nullptr);
    QTest::mousePress(window, Qt::LeftButton, {}, grip);
    // The move is built by hand with the left button held in its buttons, at the grip plus (30,
    // 20); the window must move by the same offset.
    QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(30, 20)),
                     QPointF(window->mapToGlobal(grip + QPoint(30, 20))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &move);
    QTest::mouseRelease(window, Qt::LeftButton, {}, grip + QPoint(30, 20));
    EXPECT_EQ(window->pos(), start + QPoint(30, 20));
}

// The customer-service window shares the task window's title and frameless style, and its close
// button's pressed look is the same as its normal one. Copy puts the shown number on the clipboard
// with the same notice, and closing deletes the window.
TEST_F(TaskWindowTest, CustomerServiceShowsTheManagerAndCopiesTheQqNumber) {
    BuildWindows();
    FillAccount(SampleLoginFields(Level::EnterpriseFlagship));
    QPointer<CustomerServiceWindow> service =
        new CustomerServiceWindow(context, panes().mainWindow);
    service->show();
    EXPECT_EQ(service->size(), QSize(511, 180));
    EXPECT_EQ(service->windowTitle(), QStringLiteral("我的任务"));
    EXPECT_TRUE(service->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(service->nameLabel()->text(), QStringLiteral("李经理"));
    EXPECT_EQ(service->nameLabel()->geometry(), QRect(28, 123, 72, 16));
    EXPECT_EQ(service->qqLabel()->text(), QStringLiteral("800012345"));
    EXPECT_EQ(service->qqLabel()->geometry(), QRect(250, 78, 130, 16));
    EXPECT_EQ(service->copyButton()->geometry(), QRect(378, 112, 104, 37));
    EXPECT_EQ(service->closeButton()->geometry(), QRect(475, 5, 20, 20));
    EXPECT_EQ(service->closeButton()->style().pressed, service->closeButton()->style().normal);

    QTest::mouseClick(service->copyButton(), Qt::LeftButton);
    EXPECT_EQ(prompter.clipboard, QStringLiteral("800012345"));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.last()->text, QStringLiteral("复制成功"));
    EXPECT_EQ(prompter.last()->title, QStringLiteral("提示"));
    EXPECT_EQ(prompter.last()->systemIcon, SystemIcon::Information);

    QTest::mouseClick(service->closeButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(service.isNull());
}

}  // namespace
}  // namespace velmora::testing
