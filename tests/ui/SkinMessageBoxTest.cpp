/*
 * Exercises SkinMessageBox and ShowSkinMessageBox: which buttons each set shows and what they
 * answer, how keys and closing map to results, focus, default title and placement, dragging, icons
 * with their alert sounds, and wrapping of long text. Layout and captions are checked on boxes
 * constructed directly. Answers go through Answer, which queues a zero-delay timer before calling
 * ShowSkinMessageBox, so the action runs while the box waits and acts on the active modal widget.
 * The fixture swaps the alert sound for a recorder of icon numbers.
 */
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

#include "UiTestSupport.h"
#include "ui/SkinLabel.h"
#include "ui/SkinMessageBox.h"

namespace velmora {
namespace {

using testing::SendKey;
using testing::UiTest;

class SkinMessageBoxTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        owner_ = std::make_unique<QWidget>();
        // The owner's 902×642 frame at (100, 80) is what the centring check compares against.
        owner_->setGeometry(100, 80, 902, 642);
        owner_->show();
        // The hook captures this, so TearDown resets it before the fixture dies; it also keeps
        // tests silent.
        SkinMessageBox::setAlertSound([this](int icon) { sounds_.push_back(icon); });
    }
    void TearDown() override {
        SkinMessageBox::setAlertSound({});
        owner_.reset();
        UiTest::TearDown();
    }

    // Runs ShowSkinMessageBox and answers the box, once it is up, with the given action.
    int Answer(int buttons, const std::function<void(SkinMessageBox&)>& action,
               bool focusLeft = false, int icon = MessageIcon::None) {
        bool seen = false;
        // With zero delay the timer fires at the first event processing after this point, which
        // the test expects to happen inside ShowSkinMessageBox while the box is up.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<SkinMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                return;  // the test fails on `seen` below; the box stays open to show it
            }
            seen = true;
            action(*box);
        });
        // The value returned here is the answer the tests compare against MessageResult values.
        const int result = ShowSkinMessageBox(owner_.get(), QStringLiteral("内容"), buttons,
                                              QString(), icon, focusLeft);
        EXPECT_TRUE(seen) << "the message box was not modal";
        return result;
    }

    // Matches the exact caption, including the &Y and &N markers; when nothing matches it records
    // a failure and gives nullptr.
    static QPushButton* ButtonNamed(SkinMessageBox& box, const QString& caption) {
        for (QPushButton* b : box.buttons()) {
            if (b->text() == caption) {
                return b;
            }
        }
        ADD_FAILURE() << "no button " << caption.toStdString();
        return nullptr;
    }

    std::unique_ptr<QWidget> owner_;
    std::vector<int> sounds_;
};

TEST_F(SkinMessageBoxTest, ButtonSetsReadRightToLeftWithTheirResults) {
    struct Row {
        int buttons;
        QStringList captions;  // left to right
        QList<int> results;
    };
    // Captions are listed left to right, while a set's name lists its buttons right to left:
    // CancelOk shows 确认 then 取消, so Cancel sits rightmost.
    const Row rows[] = {
        {MessageButtons::Ok, {QStringLiteral("确认")}, {MessageResult::Ok}},
        {MessageButtons::CancelOk,
         {QStringLiteral("确认"), QStringLiteral("取消")},
         {MessageResult::Ok, MessageResult::Cancel}},
        {MessageButtons::NoYes,
         {QStringLiteral("是(&Y)"), QStringLiteral("否(&N)")},
         {MessageResult::Yes, MessageResult::No}},
        {7, {QStringLiteral("确认")}, {MessageResult::Ok}},  // unknown set: a plain "确认"
    };
    for (const Row& row : rows) {
        // Built but never shown; buttons() gives the left-to-right order.
        SkinMessageBox box(owner_.get(), QStringLiteral("文字"), row.buttons);
        QStringList captions;
        for (QPushButton* b : box.buttons()) {
            captions << b->text();
        }
        EXPECT_EQ(captions, row.captions) << row.buttons;
        for (qsizetype i = 0; i < row.captions.size(); ++i) {
            // resultOf gives the answer the box returns when that button is pressed, which the
            // next test confirms through ShowSkinMessageBox.
            EXPECT_EQ(box.resultOf(box.buttons()[i]), row.results[i]) << row.buttons;
        }
        // Buttons sit left to right in that order, on one row at the right.
        for (qsizetype i = 1; i < box.buttons().size(); ++i) {
            EXPECT_LT(box.buttons()[i - 1]->x(), box.buttons()[i]->x());
        }
        // The last button's right edge must lie within 30 pixels of the box's right edge.
        EXPECT_GT(box.buttons().back()->geometry().right(), box.width() - 30);
    }
}

TEST_F(SkinMessageBoxTest, ShowReturnsTheAnswerOfEachButton) {
    struct Row {
        int buttons;
        QString press;
        int expected;
    };
    const Row rows[] = {
        {MessageButtons::Ok, QStringLiteral("确认"), MessageResult::Ok},
        {MessageButtons::CancelOk, QStringLiteral("确认"), MessageResult::Ok},
        {MessageButtons::CancelOk, QStringLiteral("取消"), MessageResult::Cancel},
        {MessageButtons::NoYes, QStringLiteral("是(&Y)"), MessageResult::Yes},
        {MessageButtons::NoYes, QStringLiteral("否(&N)"), MessageResult::No},
    };
    for (const Row& row : rows) {
        // Each row opens a fresh modal box; the button is found by caption and clicked from inside
        // the box's wait.
        const int result =
            Answer(row.buttons, [&](SkinMessageBox& box) { ButtonNamed(box, row.press)->click(); });
        EXPECT_EQ(result, row.expected) << row.press.toStdString();
    }
}

TEST_F(SkinMessageBoxTest, EscapeAndTheCloseBoxGiveCancelForEverySet) {
    // Even sets without a Cancel button, Ok and NoYes, answer Cancel for Escape, the close box and
    // a plain close().
    for (int buttons : {MessageButtons::Ok, MessageButtons::CancelOk, MessageButtons::NoYes}) {
        EXPECT_EQ(Answer(buttons, [](SkinMessageBox& box) { SendKey(&box, Qt::Key_Escape); }),
                  MessageResult::Cancel)
            << buttons;
        EXPECT_EQ(Answer(buttons, [](SkinMessageBox& box) { box.closeBox()->click(); }),
                  MessageResult::Cancel)
            << buttons;
        EXPECT_EQ(Answer(buttons, [](SkinMessageBox& box) { box.close(); }), MessageResult::Cancel)
            << buttons;
    }
}

TEST_F(SkinMessageBoxTest, EnterPressesTheFocusedButton) {
    // In NoYes the rightmost button, No, has focus by default, so Return gives No; with focusLeft
    // set on CancelOk the leftmost 确认 has it and Return gives Ok.
    const int right = Answer(MessageButtons::NoYes, [](SkinMessageBox& box) {
        // The "\r" text goes with the key as it would for a real Return press.
        SendKey(box.focusButton(), Qt::Key_Return, QStringLiteral("\r"));
    });
    EXPECT_EQ(right, MessageResult::No);
    const int left = Answer(
        MessageButtons::CancelOk,
        [](SkinMessageBox& box) {
            SendKey(box.focusButton(), Qt::Key_Return, QStringLiteral("\r"));
        },
        /*focusLeft=*/true);
    EXPECT_EQ(left, MessageResult::Ok);
}

TEST_F(SkinMessageBoxTest, UnderlinedLetterAnswersYesOrNo) {
    // Keys go to the box, not to a button, so the mnemonic letters from 是(&Y) and 否(&N) must work
    // at box level.
    EXPECT_EQ(Answer(MessageButtons::NoYes,
                     [](SkinMessageBox& box) { SendKey(&box, Qt::Key_N, QStringLiteral("n")); }),
              MessageResult::No);
    EXPECT_EQ(Answer(MessageButtons::NoYes,
                     [](SkinMessageBox& box) { SendKey(&box, Qt::Key_Y, QStringLiteral("y")); }),
              MessageResult::Yes);
}

TEST_F(SkinMessageBoxTest, RightmostButtonHasTheFocusUnlessTheLeftIsAsked) {
    for (int buttons : {MessageButtons::Ok, MessageButtons::CancelOk, MessageButtons::NoYes}) {
        // focusButton is checked here before showing; the shown case follows below.
        SkinMessageBox right(owner_.get(), QStringLiteral("文字"), buttons);
        EXPECT_EQ(right.focusButton(), right.buttons().back()) << buttons;
        SkinMessageBox left(owner_.get(), QStringLiteral("文字"), buttons, QString(),
                            MessageIcon::None, true);
        EXPECT_EQ(left.focusButton(), left.buttons().front()) << buttons;
    }
    // Once shown, the box's focus is really there.
    Answer(
        MessageButtons::CancelOk,
        [&](SkinMessageBox& box) {
            // The real focus widget only settles once the box is shown, which is why this check
            // runs inside Answer.
            EXPECT_EQ(box.focusWidget(), box.focusButton());
            box.buttons().front()->click();
        },
        true);
}

TEST_F(SkinMessageBoxTest, DefaultTitleTextIconAndPlacement) {
    // The CRLF pairs are kept as given in text() but shown with plain LF in the label.
    SkinMessageBox plain(owner_.get(), QStringLiteral("第一行\r\n\r\n第二行"));
    EXPECT_EQ(plain.title(), QStringLiteral("提示："));
    EXPECT_EQ(plain.windowTitle(), QStringLiteral("提示："));
    EXPECT_EQ(plain.text(), QStringLiteral("第一行\r\n\r\n第二行"));
    EXPECT_TRUE(plain.isModal());
    EXPECT_EQ(plain.parentWidget(), owner_.get());
    // Centred on the owner's window.
    EXPECT_LE((plain.frameGeometry().center() - owner_->frameGeometry().center()).manhattanLength(),
              2);
    // The text is shown with plain line ends.
    const auto labels = plain.findChildren<SkinLabel*>();
    // Exactly one SkinLabel is expected, the text label, so front() is it.
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front()->text(), QStringLiteral("第一行\n\n第二行"));

    SkinMessageBox titled(owner_.get(), QStringLiteral("文字"), MessageButtons::Ok,
                          QStringLiteral("登录失败"), MessageIcon::Warning);
    EXPECT_EQ(titled.title(), QStringLiteral("登录失败"));
    EXPECT_EQ(titled.icon(), MessageIcon::Warning);

    // The owner may be any widget of the window.
    QWidget pane(owner_.get());
    // Passing a child pane still parents the box to owner_, the pane's window.
    SkinMessageBox fromPane(&pane, QStringLiteral("文字"));
    EXPECT_EQ(fromPane.parentWidget(), owner_.get());
}

TEST_F(SkinMessageBoxTest, TheTitleBandMovesTheBoxAndTheBodyDoesNot) {
    SkinMessageBox box(owner_.get(), QStringLiteral("内容"), MessageButtons::CancelOk);
    // Frameless, so any dragging is done by the box itself.
    EXPECT_TRUE(box.windowFlags() & Qt::FramelessWindowHint);
    box.show();
    // Drag offset (-35, 20), applied once from y 17 in the title band and once from y 60 in the
    // body.
    const QPoint by(-35, 20);
    for (const auto& [at, moves] : {std::pair{QPoint(60, 17), true}, {QPoint(60, 60), false}}) {
        SCOPED_TRACE(moves ? "the title band" : "the body");
        const QPoint start = box.pos();
        QTest::mousePress(&box, Qt::LeftButton, {}, at);
        // The target is computed in screen terms and mapped back into box coordinates when each
        // event is sent, since a box that moves during the drag changes that mapping.
        QTest::mouseMove(&box, box.mapFromGlobal(box.mapToGlobal(at) + by));
        QTest::mouseRelease(&box, Qt::LeftButton, {}, box.mapFromGlobal(box.mapToGlobal(at) + by));
        // A drag from the band moves the box by exactly `by`; a drag from the body must leave its
        // position unchanged.
        EXPECT_EQ(box.pos() - start, moves ? by : QPoint());
    }
}

TEST_F(SkinMessageBoxTest, IconsHavePicturesAndTheirAlertSound) {
    struct Row {
        int icon;
        bool picture;
        bool sound;
    };
    // None and the unknown 99 have neither picture nor sound, Success has a picture but no sound,
    // and the other four have both.
    const Row rows[] = {
        {MessageIcon::None, false, false},
        {MessageIcon::Error, true, true},
        {MessageIcon::Question, true, true},
        {MessageIcon::Warning, true, true},
        {MessageIcon::Information, true, true},
        {MessageIcon::Success, true, false},
        {99, false, false},
    };
    for (const Row& row : rows) {
        // A null pixmap at size 36 means the icon has no picture.
        EXPECT_EQ(!SkinMessageBox::iconPixmap(row.icon, 36).isNull(), row.picture) << row.icon;
        sounds_.clear();
        // Each row shows one box, so a sounding icon must record exactly one alert.
        Answer(
            MessageButtons::Ok, [](SkinMessageBox& box) { box.buttons().front()->click(); }, false,
            row.icon);
        EXPECT_EQ(sounds_.size(), row.sound ? 1u : 0u) << row.icon;
    }
}

TEST_F(SkinMessageBoxTest, LongTextWrapsInsideABoundedWidth) {
    // A single character repeated with no spaces, so wrapping cannot rely on word breaks.
    const QString longText(400, QChar(0x6587));  // 400 × "文"
    SkinMessageBox box(owner_.get(), longText);
    EXPECT_LE(box.width(), 480);
    const auto labels = box.findChildren<SkinLabel*>();
    ASSERT_EQ(labels.size(), 1);
    // The label must be at least as tall as its size hint, so every wrapped line fits within the
    // capped width.
    EXPECT_GE(labels.front()->height(), labels.front()->sizeHint().height());
}

}  // namespace
}  // namespace velmora
