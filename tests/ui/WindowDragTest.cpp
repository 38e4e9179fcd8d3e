#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <memory>

#include "UiTestSupport.h"
#include "ui/WindowDrag.h"

namespace velmora {
namespace {

using testing::UiTest;

// A frameless window 300 by 200 at (200, 150) with a caption band 30 pixels high: a label on the
// band (takes no press, as the skin's labels), a button on it (takes its presses) and nothing
// below it. The offscreen platform refuses a system move, so the window follows the pointer.
class WindowDragTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window_ = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
        window_->setGeometry(200, 150, 300, 200);
        label_ = new QLabel(QStringLiteral("标题"), window_.get());
        label_->setGeometry(10, 5, 100, 20);
        button_ = new QPushButton(QStringLiteral("x"), window_.get());
        button_->setGeometry(262, 2, 30, 26);
    }
    void TearDown() override {
        window_.reset();
        UiTest::TearDown();
    }

    // Presses `button` at `from` (the window's coordinates) on whatever lies there, moves the
    // pointer by `by` in three steps and releases; returns how far the window went.
    QPoint Drag(QPoint from, QPoint by, Qt::MouseButton button = Qt::LeftButton) {
        window_->show();
        const QPoint start = window_->pos();
        QWidget* target = window_->childAt(from);
        if (target == nullptr) {
            target = window_.get();
        }
        const QPoint pressedAt = window_->mapToGlobal(from);
        QTest::mousePress(target, button, {}, target->mapFromGlobal(pressedAt));
        for (int step = 1; step <= 3; ++step) {
            const QPoint pointer = pressedAt + by * step / 3;
            QTest::mouseMove(target, target->mapFromGlobal(pointer));
        }
        QTest::mouseRelease(target, button, {}, target->mapFromGlobal(pressedAt + by));
        return window_->pos() - start;
    }

    std::unique_ptr<QWidget> window_;
    QLabel* label_ = nullptr;
    QPushButton* button_ = nullptr;
};

TEST_F(WindowDragTest, TheGripMovesTheWindowAndNothingElseDoes) {
    const QPoint by(45, 30);
    const struct {
        const char* what;
        QPoint from;
        Qt::MouseButton button;
        bool moves;
    } cases[] = {
        {"the band's bare background", {150, 12}, Qt::LeftButton, true},
        {"a label on the band", {20, 12}, Qt::LeftButton, true},
        {"a button on the band", {275, 12}, Qt::LeftButton, false},
        {"below the band", {150, 100}, Qt::LeftButton, false},
        {"the band, with the right button", {150, 12}, Qt::RightButton, false},
    };
    WindowDrag::ByTopBand(window_.get(), 30);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Drag(c.from, by, c.button), c.moves ? by : QPoint()) << c.what;
    }
}

TEST_F(WindowDragTest, WithoutAGripTheWholeBackgroundMovesTheWindow) {
    auto* drag = new WindowDrag(window_.get());
    EXPECT_EQ(drag->parent(), window_.get());
    EXPECT_EQ(Drag({150, 100}, {-60, 25}), QPoint(-60, 25));
    EXPECT_FALSE(drag->following());
    EXPECT_EQ(Drag({275, 12}, {30, 30}), QPoint());
}

TEST_F(WindowDragTest, TheWindowStopsFollowingOnceTheButtonIsUp) {
    auto* drag = WindowDrag::ByTopBand(window_.get(), 30);
    window_->show();
    const QPoint start = window_->pos();
    QTest::mousePress(window_.get(), Qt::LeftButton, {}, {150, 12});
    EXPECT_TRUE(drag->following());
    QTest::mouseRelease(window_.get(), Qt::LeftButton, {}, {150, 12});
    EXPECT_FALSE(drag->following());
    // A move with no button held (the pointer passing over) leaves the window where it is.
    QTest::mouseMove(window_.get(), {190, 40});
    EXPECT_EQ(window_->pos(), start);
}

TEST_F(WindowDragTest, WindowsAreCentredWhereTheProgramPlacesThem) {
    // The offscreen platform, like X11, lets the program place its windows; Wayland does not.
    ASSERT_TRUE(ProgramPlacesWindows());
    CentreWindowOn(window_.get(), QRect(100, 100, 900, 600));
    EXPECT_LE((window_->geometry().center() - QRect(100, 100, 900, 600).center()).manhattanLength(),
              2);
    const QPoint placed = window_->pos();
    CentreWindowOn(window_.get(), QRect());
    EXPECT_EQ(window_->pos(), placed);
}

}  // namespace
}  // namespace velmora
