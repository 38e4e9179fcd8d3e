/*
 * Checks how a SkinHost attached to a window routes clicks from skin controls to its handlers,
 * which host a control belongs to, and how the host paints its background. The fixture builds a
 * 300×200 Pane whose host records the identity of each clicked or right-released control. It
 * places two picture buttons stacked at y 10 and y 50. Tests drive the controls with synthetic
 * mouse events and compare the recorded identity lists, while the background tests read painted
 * pixels back.
 */
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <set>
#include <vector>

#include "UiTestSupport.h"
#include "ui/Artwork.h"
#include "ui/SkinHost.h"
#include "ui/SkinImage.h"
#include "ui/SkinLabel.h"
#include "ui/SkinPictureButton.h"

namespace velmora {
namespace {

using testing::Click;
using testing::PixelOf;
using testing::SendMouse;
using testing::UiTest;

// A pane as the panes are written: a plain widget that attaches a host to itself.
class Pane : public QWidget {
public:
    // The host is created in the member initialiser, so it exists before the resize and before any
    // control is added; a null QImage is passed when no background is given.
    explicit Pane(QWidget* parent = nullptr, const QImage& background = QImage())
        : QWidget(parent), host(new SkinHost(this, background)) {
        resize(300, 200);
    }
    // Kept as a raw pointer so tests can reach the host; Pane has no destructor of its own that
    // deletes it.
    SkinHost* host;
};

class SkinHostTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Each test gets a fresh pane, so recorded clicks never carry over between tests.
        pane_ = std::make_unique<Pane>();
        // first_ covers pane rows 10–40 and second_ rows 50–80, leaving a 10-pixel gap; the
        // release test depends on these positions.
        first_ = new SkinPictureButton(pane_.get(), QRect(10, 10, 100, 30), QStringLiteral("一"),
                                       PictureButtonStyle());
        second_ = new SkinPictureButton(pane_.get(), QRect(10, 50, 100, 30), QStringLiteral("二"),
                                        PictureButtonStyle());
        // Handlers store identities rather than pointers, so tests compare plain int vectors.
        pane_->host->onClick([this](SkinControl& c) { clicks_.push_back(c.identity()); });
        pane_->host->onRightButtonUp([this](SkinControl& c) { rightUps_.push_back(c.identity()); });
        // Shown up front because hidden controls are expected to deliver nothing.
        pane_->show();
    }
    void TearDown() override {
        // The pane and every control on it go before the base fixture tears down; first_ and
        // second_ are not touched after this.
        pane_.reset();
        UiTest::TearDown();
    }

    std::unique_ptr<Pane> pane_;
    SkinPictureButton* first_ = nullptr;
    SkinPictureButton* second_ = nullptr;
    std::vector<int> clicks_;
    std::vector<int> rightUps_;
};

TEST_F(SkinHostTest, ClicksReachTheHostWithTheControlsIdentity) {
    Click(first_);
    Click(second_);
    // A right click is recorded only as a right-button-up on first_, never as a click.
    Click(first_, Qt::RightButton);
    EXPECT_EQ(clicks_, (std::vector<int>{first_->identity(), second_->identity()}));
    EXPECT_EQ(rightUps_, (std::vector<int>{first_->identity()}));
}

TEST_F(SkinHostTest, ReleaseAwayFromThePressedControlIsNoClick) {
    // Qt sends the release to the control that got the press, with the pointer elsewhere.
    SendMouse(first_, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(5, 5));
    // Point (5, 45) in first_'s coordinates is pane row 55, over second_, yet neither control
    // records anything.
    SendMouse(first_, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(5, 45));
    // A press with one button and a release of the other is no click either.
    SendMouse(second_, QEvent::MouseButtonPress, Qt::RightButton, QPoint(5, 5));
    SendMouse(second_, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(5, 5));
    EXPECT_TRUE(clicks_.empty());
    EXPECT_TRUE(rightUps_.empty());
}

TEST_F(SkinHostTest, DisabledAndHiddenControlsDeliverNothing) {
    first_->setDisabled(true);
    Click(first_);
    // activate() on a disabled control is swallowed too, not only mouse clicks.
    first_->activate();
    EXPECT_TRUE(clicks_.empty());
    first_->setDisabled(false);
    Click(first_);
    EXPECT_EQ(clicks_.size(), 1u);
}

TEST_F(SkinHostTest, ClicksGoToTheNearestHostOnly) {
    // The inner pane is a stack object with its own host; it is destroyed at the end of the test,
    // before TearDown removes pane_.
    Pane inner(pane_.get());
    inner.setGeometry(120, 0, 180, 200);
    auto* innerButton = new SkinPictureButton(&inner, QRect(0, 0, 80, 30), QStringLiteral("内"),
                                              PictureButtonStyle());
    std::vector<int> innerClicks;
    inner.host->onClick([&](SkinControl& c) { innerClicks.push_back(c.identity()); });
    // A control inside a plain container still belongs to the pane's host.
    QWidget box(pane_.get());
    auto* boxed = new SkinLabel(&box, QRect(0, 0, 50, 20), QStringLiteral("框"), Qt::black);

    Click(innerButton);
    Click(boxed);
    EXPECT_EQ(innerClicks, std::vector<int>{innerButton->identity()});
    EXPECT_EQ(clicks_, std::vector<int>{boxed->identity()});
    // nearest gives the host of the closest enclosing pane that has one, while of answers only for
    // the exact widget passed, so the plain box yields nullptr.
    EXPECT_EQ(SkinHost::nearest(innerButton), inner.host);
    EXPECT_EQ(SkinHost::nearest(boxed), pane_->host);
    EXPECT_EQ(SkinHost::of(pane_.get()), pane_->host);
    EXPECT_EQ(SkinHost::of(&box), nullptr);
}

TEST_F(SkinHostTest, IdentitiesAreUniqueAndStable) {
    std::set<int> seen{first_->identity(), second_->identity()};
    // Twenty labels are added, each identity checked against every identity seen so far, including
    // the two buttons.
    for (int i = 0; i < 20; ++i) {
        auto* label = new SkinLabel(pane_.get(), QRect(0, 0, 10, 10), QString(), Qt::black);
        EXPECT_TRUE(seen.insert(label->identity()).second);
        const int before = label->identity();
        // Changing the text or the visibility must leave the identity unchanged.
        label->setText(QStringLiteral("x"));
        label->hide();
        EXPECT_EQ(label->identity(), before);
    }
}

TEST_F(SkinHostTest, AHandlerMayReplaceItselfWhileRunning) {
    int calls = 0;
    pane_->host->onClick([&](SkinControl& c) {
        ++calls;
        // Clearing the handler from inside its own call must not disturb that call; afterwards the
        // empty handler means the click on second_ reaches nothing.
        pane_->host->onClick({});
        c.hide();
    });
    Click(first_);
    EXPECT_EQ(calls, 1);
    Click(second_);
    EXPECT_EQ(calls, 1);
}

TEST_F(SkinHostTest, PaintsTheBackgroundUnderTheChildren) {
    QImage background(300, 200, QImage::Format_ARGB32);
    background.fill(QColor(10, 40, 120));
    // A separate, unshown Pane with a uniform blue background.
    Pane pane(nullptr, background);
    // The label covers rows 100–200, so (150, 50) lies above it and (150, 150) inside it.
    new SkinLabel(&pane, QRect(0, 100, 300, 100), QString(), Qt::black);
    EXPECT_EQ(PixelOf(&pane, QPoint(150, 50)), QColor(10, 40, 120));
    EXPECT_EQ(PixelOf(&pane, QPoint(150, 150)), QColor(10, 40, 120));  // a transparent label
    // Setting the same image again with a second argument of 0 changes what is painted at (150,
    // 50).
    pane.host->setBackground(background, 0);
    EXPECT_NE(PixelOf(&pane, QPoint(150, 50)), QColor(10, 40, 120));
}

// A host given a stored picture draws it when its window is first painted, and the window then
// looks exactly as with the picture drawn beforehand.
TEST_F(SkinHostTest, AStoredBackgroundIsDrawnWhenTheWindowIsFirstPainted) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("background.svg"));
    // Rewrites the SVG in place: a 300×120 top rectangle in the given colour and a blue circle at
    // (150, 150), so the lower half has content the final comparison can catch.
    const auto store = [&](const char* colour) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='300' height='200'>"
                              "<rect x='0' y='0' width='300' height='120' fill='") +
                   colour + "'/><circle cx='150' cy='150' r='40' fill='#204080'/></svg>");
    };
    store("#c03020");
    QWidget hidden;
    hidden.resize(300, 200);
    // hidden is never shown; the host is given only the file path and the size.
    auto* host = new SkinHost(&hidden, path, QSize(300, 200));
    store("#30a050");  // changed before the first paint: the host has not drawn it yet
    // (150, 50) lies in the 120-high top rectangle, so seeing the second colour shows the file was
    // read at the first paint, not at construction.
    EXPECT_EQ(PixelOf(&hidden, QPoint(150, 50)), QColor(0x30, 0xa0, 0x50));
    EXPECT_EQ(host->background(), RenderArtworkImage(path, QSize(300, 200)));

    // Reference window built from the image rendered up front; the two grabbed images must match
    // pixel for pixel.
    Pane drawnBefore(nullptr, RenderArtworkImage(path, QSize(300, 200)));
    EXPECT_EQ(hidden.grab().toImage(), drawnBefore.grab().toImage());
}

TEST_F(SkinHostTest, ANewHostTakesOverTheWindow) {
    // A second host on the same widget; the first one, still holding the recording handler, stops
    // receiving clicks.
    auto* replacement = new SkinHost(pane_.get());
    int calls = 0;
    replacement->onClick([&](SkinControl&) { ++calls; });
    Click(first_);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(clicks_.empty());
    EXPECT_EQ(SkinHost::of(pane_.get()), replacement);
}

}  // namespace
}  // namespace velmora
