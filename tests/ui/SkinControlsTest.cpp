/*
 * Exercises the skinned controls: state pictures and their sharing, nine-slice drawing, picture
 * button states, icon and caption placement, the halo, navigation buttons, labels, panels,
 * pictures, links, the wrappers around standard check boxes, option buttons and drop-down lists,
 * and the numbered menu. Each test builds its controls on pane_, whose SkinHost click handler
 * appends the identity of every reported click to clicked_. Comparing clicked_ tells a user's
 * click from a change made by the program, and the order and count of clicks.
 */
#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

#include "UiTestSupport.h"
#include "ui/Artwork.h"
#include "ui/ButtonArt.h"
#include "ui/ButtonFace.h"
#include "ui/SkinCheckBox.h"
#include "ui/SkinComboBox.h"
#include "ui/SkinFont.h"
#include "ui/SkinHost.h"
#include "ui/SkinImage.h"
#include "ui/SkinLabel.h"
#include "ui/SkinLinkLabel.h"
#include "ui/SkinMenu.h"
#include "ui/SkinNavButton.h"
#include "ui/SkinPanel.h"
#include "ui/SkinPictureButton.h"
#include "ui/SkinRadioButton.h"

namespace velmora {
namespace {

using testing::Click;
using testing::PixelOf;
using testing::SendKey;
using testing::SendMouse;
using testing::UiTest;

class SkinControlsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        pane_ = std::make_unique<QWidget>();
        pane_->resize(600, 400);
        host_ = new SkinHost(pane_.get());
        host_->onClick([this](SkinControl& c) { clicked_.push_back(c.identity()); });
        pane_->show();
    }
    void TearDown() override {
        // The pane and its controls are destroyed before UiTest's own teardown runs.
        pane_.reset();
        UiTest::TearDown();
    }

    // A synthetic enter event at (1, 1) puts the control in its hovered state without moving the
    // real pointer.
    static void Hover(QWidget* w) {
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), w->mapToGlobal(QPointF(1, 1)));
        QApplication::sendEvent(w, &enter);
    }

    std::unique_ptr<QWidget> pane_;
    SkinHost* host_ = nullptr;
    std::vector<int> clicked_;
};

// ---- state images ----

TEST_F(SkinControlsTest, StateImagesAreReadBesideTheProgramOrDrawnWhenMissing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A one-colour 120 × 40 picture saved as btn_highlight1.png; reading it back as the normal
    // state at (60, 20) shows that file supplies that state.
    QImage own(120, 40, QImage::Format_ARGB32);
    own.fill(QColor(1, 2, 3));
    ASSERT_TRUE(own.save(QDir(dir.path()).filePath("btn_highlight1.png")));
    // An unreadable file is treated as a missing one.
    QFile broken(QDir(dir.path()).filePath("btn_down.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();

    // Each state is read from the folder on its own, so one good file, one missing and one broken
    // mix freely.
    const ButtonStateImages images = SkinPictureButton::LoadButtonStateImages(QDir(dir.path()));
    EXPECT_EQ(images.normal.pixelColor(60, 20), QColor(1, 2, 3));
    EXPECT_EQ(images.hot, DrawButtonArt(ButtonArt::Hot));          // missing
    EXPECT_EQ(images.pressed, DrawButtonArt(ButtonArt::Pressed));  // unreadable

    // A folder that does not exist still yields three non-null pictures.
    const ButtonStateImages none =
        SkinPictureButton::LoadButtonStateImages(QDir(dir.filePath("no-such-folder")));
    EXPECT_FALSE(none.normal.isNull());
    EXPECT_FALSE(none.hot.isNull());
    EXPECT_FALSE(none.pressed.isNull());
}

// Every picture button and every control showing a stored picture at a size shares one copy of
// its pixels: twenty panes of buttons must not hold twenty decoded copies.
TEST_F(SkinControlsTest, SharedPicturesAreDecodedOnceAndTheirPixelsShared) {
    // Loading twice without a folder returns images over one pixel buffer, so the same addresses
    // show the decoded pictures are reused, not copies.
    const ButtonStateImages first = SkinPictureButton::LoadButtonStateImages();
    const ButtonStateImages again = SkinPictureButton::LoadButtonStateImages();
    EXPECT_EQ(first.normal.constBits(), again.normal.constBits());
    EXPECT_EQ(first.hot.constBits(), again.hot.constBits());
    EXPECT_EQ(first.pressed.constBits(), again.pressed.constBits());

    const QString resource = QStringLiteral(":/velmora/ui/information.svg");
    const QPixmap shown = RenderArtwork(resource, QSize(8, 15));
    EXPECT_FALSE(shown.isNull());
    // The same resource at the same size gives the same cached pixmap, as its cache key shows.
    EXPECT_EQ(RenderArtwork(resource, QSize(8, 15)).cacheKey(), shown.cacheKey());
    // Another size is another picture.
    EXPECT_NE(RenderArtwork(resource, QSize(16, 30)).cacheKey(), shown.cacheKey());
    EXPECT_EQ(RenderArtwork(resource, QSize(16, 30)).size(), QSize(16, 30));

    // A painter on a copy changes the copy only.
    QImage copy = first.normal;
    // Filling detaches the copy from the shared buffer, so the loaded normal picture keeps its own
    // pixels.
    copy.fill(Qt::black);
    EXPECT_NE(SkinPictureButton::LoadButtonStateImages().normal.pixelColor(60, 20),
              QColor(Qt::black));
}

TEST_F(SkinControlsTest, ShippedStateImagesSuitTheNineSliceBorders) {
    // Each drawn state is 120 × 40 and every pixel between the left and right borders matches the
    // row's pixel at the left border.
    for (ButtonArt art : {ButtonArt::Normal, ButtonArt::Hot, ButtonArt::Pressed}) {
        const QImage image = DrawButtonArt(art);
        EXPECT_EQ(image.size(), QSize(120, 40));
        // Every row is the same across the stretched middle, so stretching changes nothing.
        for (int y = 0; y < image.height(); ++y) {
            for (int x = ButtonImageBorders.left(); x < 120 - ButtonImageBorders.right(); ++x) {
                ASSERT_EQ(image.pixel(x, y), image.pixel(ButtonImageBorders.left(), y))
                    << static_cast<int>(art) << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(SkinControlsTest, NineSliceKeepsTheBordersAndStretchesTheMiddle) {
    // A 120 x 40 picture whose nine regions have distinct colours.
    const QMargins b = ButtonImageBorders;
    QImage source(120, 40, QImage::Format_ARGB32);
    // Column and row boundaries of the nine source regions, taken from the borders.
    const int xs[4] = {0, b.left(), 120 - b.right(), 120};
    const int ys[4] = {0, b.top(), 40 - b.bottom(), 40};
    // Each region gets its own colour: its row in red, its column in green.
    auto colourOf = [](int row, int col) { return QColor(row * 100, col * 100, 50); };
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            for (int y = ys[row]; y < ys[row + 1]; ++y) {
                for (int x = xs[col]; x < xs[col + 1]; ++x) {
                    source.setPixelColor(x, y, colourOf(row, col));
                }
            }
        }
    }
    struct Probe {
        QPoint at;
        int row, col;
    };
    // On a 303 x 60 target the right border stays 65 wide and the bottom 19 high.
    QImage target(303, 60, QImage::Format_ARGB32);
    target.fill(Qt::white);
    {
        QPainter p(&target);
        DrawStateImage(p, target.rect(), source, ImageMode::NineSlice, b);
    }
    // With a 65-wide right border the right slice covers x 238 to 302 (303 − 65), so 237 is still
    // middle and 239 is right; with a 19-high bottom the bottom slice covers y 41 to 59 (60 − 19),
    // so 40 is middle and 41 bottom.
    const Probe probes[] = {
        {{1, 1}, 0, 0},    {{150, 1}, 0, 1},  {{302 - 64, 1}, 0, 2}, {{1, 30}, 1, 0},
        {{150, 30}, 1, 1}, {{237, 30}, 1, 1}, {{239, 30}, 1, 2},     {{150, 59 - 18}, 2, 1},
        {{150, 40}, 1, 1}, {{302, 59}, 2, 2},
    };
    for (const Probe& probe : probes) {
        EXPECT_EQ(target.pixelColor(probe.at), colourOf(probe.row, probe.col))
            << probe.at.x() << "," << probe.at.y();
    }
    // A target narrower than the borders shrinks them instead of overlapping.
    QImage narrow(34, 20, QImage::Format_ARGB32);
    narrow.fill(Qt::white);
    {
        QPainter p(&narrow);
        DrawStateImage(p, narrow.rect(), source, ImageMode::NineSlice, b);
    }
    // Even when shrunk, the corners still show their own corner regions.
    EXPECT_EQ(narrow.pixelColor(0, 0), colourOf(0, 0));
    EXPECT_EQ(narrow.pixelColor(33, 19), colourOf(2, 2));
}

TEST_F(SkinControlsTest, PictureButtonShowsItsStateImage) {
    // The copies share one buffer until each fill detaches it, so the three end up red, green and
    // blue.
    QImage normal(120, 40, QImage::Format_ARGB32), hot = normal, pressed = normal;
    normal.fill(Qt::red);
    hot.fill(Qt::green);
    pressed.fill(Qt::blue);
    auto* button = new SkinPictureButton(pane_.get(), QRect(10, 10, 175, 50),
                                         QStringLiteral("签 到"), PictureButtonStyle());
    button->setStateImages(normal, hot, pressed, ImageMode::NineSlice, ButtonImageBorders);
    EXPECT_EQ(button->currentImage(), normal);
    Hover(button);
    EXPECT_EQ(button->currentImage(), hot);
    SendMouse(button, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(5, 5));
    EXPECT_EQ(button->currentImage(), pressed);
    // Pressed, the blue picture fills the whole 175 × 50 face, down to the pixel at (2, 45).
    EXPECT_EQ(PixelOf(button, QPoint(2, 45)), QColor(Qt::blue));
    // Dragged off while held: the pressed look goes.
    SendMouse(button, QEvent::MouseMove, Qt::LeftButton, QPoint(500, 5));
    EXPECT_NE(button->currentImage(), pressed);
    // Released away from the button: no click is reported.
    SendMouse(button, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(500, 5));
    EXPECT_TRUE(clicked_.empty());

    // The same picture for all states (one image given, the others null).
    button->setStateImages(normal, QImage(), QImage(), ImageMode::Stretch, QMargins());
    SendMouse(button, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(5, 5));
    EXPECT_EQ(button->currentImage(), normal);
    SendMouse(button, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(5, 5));
    // Pressed and released inside, the click reaches the host once.
    EXPECT_EQ(clicked_, std::vector<int>{button->identity()});
    // Disabling a pressed button clears its pressed look.
    SendMouse(button, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(5, 5));
    // Disabling it while held must not leave it looking pressed.
    button->setDisabled(true);
    EXPECT_FALSE(button->isPressed());
}

TEST_F(SkinControlsTest, PictureButtonStyleCarriesTheSharedImages) {
    const ButtonStateImages images = SkinPictureButton::LoadButtonStateImages();
    // The Sidebar style holds the images passed to it, next to fixed borders, caption colour and
    // halo.
    const PictureButtonStyle style = PictureButtonStyle::Sidebar(images);
    EXPECT_EQ(style.mode, 3);
    EXPECT_EQ(style.borders, QMargins(3, 3, 65, 19));
    EXPECT_EQ(style.captionColour, QColor(96, 96, 96));
    EXPECT_EQ(style.effect, TextEffect::Halo);
    EXPECT_EQ(style.normal, images.normal);
}

// ---- captions and icons ----

TEST_F(SkinControlsTest, IconLayoutsPlaceIconAndCaption) {
    QPixmap icon(32, 32);
    icon.fill(Qt::black);
    const QRect box(0, 0, 90, 90);
    ButtonFace face;
    face.icon = icon;
    face.caption = QStringLiteral("用户中心");
    face.font = SkinFont(QString(), 13);

    // Stacked: icon centred across and above the caption, and the whole block centred down within
    // one pixel.
    face.iconLayout = IconLayout::Stacked;
    FacePlacement p = PlaceButtonFace(box, face);
    EXPECT_EQ(p.icon.center().x(), box.center().x());  // centred across
    EXPECT_LE(p.icon.bottom(), p.caption.top());       // above the caption
    const int above = p.icon.top() - box.top();
    const int below = box.bottom() - p.caption.bottom();
    EXPECT_LE(std::abs(above - below), 1);  // the block centred down
    EXPECT_TRUE(p.captionFlags & Qt::AlignHCenter);

    face.iconLayout = IconLayout::SideBySide;
    p = PlaceButtonFace(QRect(0, 0, 175, 50), face);
    // The caption's rectangle may be wider than its text, so the measured text width marks where
    // the pair ends on the right.
    const int textWidth = QFontMetrics(face.font).horizontalAdvance(face.caption);
    const int blockLeft = p.icon.left();
    const int blockRight = p.caption.left() + textWidth;
    EXPECT_LE(std::abs(blockLeft - (175 - blockRight)), 1);  // the pair centred
    // A 32-high icon centred in a 50-high box runs from y 9 to 40, and QRect's centre is (9 + 40)
    // / 2 = 24.
    EXPECT_EQ(p.icon.center().y(), 24);

    face.iconLayout = IconLayout::LeftEdge;
    // LeftEdge: the icon sits near the left edge and the left-aligned caption starts after it.
    p = PlaceButtonFace(QRect(0, 0, 154, 50), face);
    EXPECT_LT(p.icon.left(), 20);
    EXPECT_GT(p.caption.left(), p.icon.right());
    EXPECT_TRUE(p.captionFlags & Qt::AlignLeft);

    // An icon too tall for its place is scaled down, not cut.
    QPixmap big(80, 80);
    face.icon = big;
    face.iconLayout = IconLayout::Stacked;
    // An 80-high icon plus a caption exceeds the 90-high box, so the icon must shrink to keep both
    // inside.
    p = PlaceButtonFace(box, face);
    EXPECT_GE(p.icon.top(), 0);
    EXPECT_LE(p.caption.bottom(), box.bottom());
}

TEST_F(SkinControlsTest, HaloGlowsAroundTheCaption) {
    QWidget dark;
    dark.resize(200, 60);
    // Both labels lie on this dark blue fill, the colour the counter below treats as background.
    dark.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(20, 60, 140));
    dark.setPalette(palette);
    LabelStyle style;
    style.colour = Qt::white;
    style.pixelSize = 16;
    style.alignment = Qt::AlignCenter;
    auto* plain = new SkinLabel(&dark, QRect(0, 0, 200, 30), QStringLiteral("综合缴费"), style);
    style.effect = TextEffect::Halo;
    auto* halo = new SkinLabel(&dark, QRect(0, 30, 200, 30), QStringLiteral("综合缴费"), style);
    // Count pixels that differ from the background: the halo adds a soft rim around the text.
    auto marked = [](QWidget* w) {
        const QImage image = w->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                count += image.pixelColor(x, y) != QColor(20, 60, 140);
            }
        }
        return count;
    };
    // Same text and colour in both; only the halo accounts for more than 50 extra pixels off the
    // background.
    EXPECT_GT(marked(halo), marked(plain) + 50);
}

TEST_F(SkinControlsTest, NavButtonSelectionSwitchesItsCaptionLook) {
    auto* side = new SkinNavButton(pane_.get(), QRect(0, 0, 154, 50), QStringLiteral("手机充值"),
                                   NavButtonStyle::SideBar());
    // Unselected: grey at 15 pixels; selected: the accent at 16 pixels.
    EXPECT_FALSE(side->selected());
    EXPECT_EQ(side->captionColour(), QColor(96, 96, 96));
    EXPECT_EQ(side->captionPixelSize(), 15);
    side->setSelected(true);
    EXPECT_TRUE(side->selected());
    EXPECT_EQ(side->captionColour(), QColor(0, 136, 255));
    EXPECT_EQ(side->captionPixelSize(), 16);

    // The main bar sets one caption colour for both states.
    auto* top = new SkinNavButton(pane_.get(), QRect(20, 32, 90, 90), QStringLiteral("用户中心"));
    top->setIconLayout(IconLayout::Stacked);
    // A colour set this way holds in both selected and unselected states.
    top->setTextColour(Qt::white);
    top->setSelected(true);
    EXPECT_EQ(top->captionColour(), QColor(Qt::white));
    top->setSelected(false);
    EXPECT_EQ(top->captionColour(), QColor(Qt::white));
    EXPECT_EQ(top->iconLayout(), 2);
    // The click is reported to the host but leaves the selection as it was.
    Click(top);
    EXPECT_EQ(clicked_, std::vector<int>{top->identity()});
    EXPECT_FALSE(top->selected());  // selection is the navigation's to change
}

TEST_F(SkinControlsTest, LabelKeepsItsTextAndLooks) {
    // The colour's alpha of 200 is kept in the label's style, as are the family name and pixel
    // size.
    auto* label =
        new SkinLabel(pane_.get(), QRect(216, 104, 304, 32), QStringLiteral("Velmora系统 -- 登录"),
                      QColor(128, 128, 128, 200), QStringLiteral("微软雅黑"), 18);
    EXPECT_EQ(label->text(), QStringLiteral("Velmora系统 -- 登录"));
    EXPECT_EQ(label->style().colour.alpha(), 200);
    EXPECT_EQ(label->geometry(), QRect(216, 104, 304, 32));
    EXPECT_TRUE(label->isVisible());
    label->setBold(true);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    EXPECT_TRUE(label->isBold());
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    EXPECT_TRUE(label->style().wordWrap);
    label->setText(QStringLiteral("您的账户级别为：企业旗舰版"));
    EXPECT_EQ(label->text(), QStringLiteral("您的账户级别为：企业旗舰版"));
}

// A single line too long for its label is drawn cut with "…", as the same label would draw the
// cut text; the text it holds (and reads out) stays whole.
TEST_F(SkinControlsTest, ALabelCutsALongLineWhereItIsDrawnOnly) {
    LabelStyle style;
    style.elide = Qt::ElideRight;
    LabelStyle plain = style;
    plain.elide = Qt::ElideNone;
    const QString text = QStringLiteral("企业工商查询 北京某某某某科技发展有限责任公司第一分公司");
    const QRect place(0, 0, 120, 20);
    // The expected cut text is measured with the same font the label uses, at the label's width of
    // 120.
    const QString shown = QFontMetrics(SkinFont(style.fontFamily, style.pixelSize))
                              .elidedText(text, Qt::ElideRight, 120);
    // Without this the text would fit and the comparisons below would prove nothing.
    ASSERT_NE(shown, text);
    auto* cut = new SkinLabel(pane_.get(), place, text, style);
    auto* drawnCut = new SkinLabel(pane_.get(), place.translated(0, 20), shown, plain);
    auto* whole = new SkinLabel(pane_.get(), place.translated(0, 40), text, plain);
    EXPECT_EQ(cut->text(), text);
    // Identical pictures show the cut label draws exactly what a label holding the cut text draws.
    EXPECT_EQ(cut->grab().toImage(), drawnCut->grab().toImage());
    // And it differs from the whole text drawn unelided, so the cut takes effect.
    EXPECT_NE(cut->grab().toImage(), whole->grab().toImage());
}

TEST_F(SkinControlsTest, PanelFillsWithItsFirstColourAndFramesWithItsSecond) {
    auto* panel =
        new SkinPanel(pane_.get(), QRect(1, 0, 180, 200), QColor(249, 249, 249), QColor(200, 0, 0));
    EXPECT_EQ(PixelOf(panel, QPoint(90, 100)), QColor(249, 249, 249));
    // The frame is drawn on the outermost column, x = 0.
    EXPECT_EQ(PixelOf(panel, QPoint(0, 100)), QColor(200, 0, 0));
    panel->setColours(QColor(0, 0, 255), QColor(200, 0, 0), 0);
    EXPECT_NE(PixelOf(panel, QPoint(90, 100)), QColor(0, 0, 255));
}

TEST_F(SkinControlsTest, ImageShowsPictureBytesOnItsBackground) {
    auto* image = new SkinImage(pane_.get(), QRect(43, 45, 100, 100));
    QImage picture(50, 50, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The picture is handed over as PNG bytes, the way the image receives it.
        picture.save(&buffer, "PNG");
    }
    EXPECT_TRUE(image->setImage(bytes, QColor(249, 249, 249)));
    // The 50 × 50 picture is scaled up to fill the 100 × 100 control, so its centre is red.
    EXPECT_EQ(PixelOf(image, QPoint(50, 50)), QColor(Qt::red));  // scaled up to fit
    image->setFit(SkinImage::Fit::Actual);
    // At its own size the picture no longer covers (5, 5), which shows the background colour.
    EXPECT_EQ(PixelOf(image, QPoint(5, 5)), QColor(249, 249, 249));
    // Bytes that do not decode are rejected, the picture is cleared and only the background stays.
    EXPECT_FALSE(image->setImage(QByteArray("junk")));
    EXPECT_TRUE(image->pixmap().isNull());
    EXPECT_EQ(PixelOf(image, QPoint(50, 50)), QColor(249, 249, 249));
}

TEST_F(SkinControlsTest, LinkLabelIsAHandPointerLink) {
    auto* link = new SkinLinkLabel(pane_.get(), QRect(440, 104, 55, 18), QStringLiteral("点击升级"),
                                   QColor(0, 136, 255), QColor(0, 136, 255));
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    int own = 0;
    // The control's own clicked signal and the host are both told, once each.
    QObject::connect(link, &SkinControl::clicked, [&] { ++own; });
    Click(link);
    EXPECT_EQ(own, 1);
    EXPECT_EQ(clicked_, std::vector<int>{link->identity()});
}

// ---- standard-widget wrappers ----

TEST_F(SkinControlsTest, CheckBoxTogglesAndReportsTheClick) {
    auto* box = new SkinCheckBox(pane_.get(), QRect(85, 320, 147, 32),
                                 QStringLiteral("我同意并已阅读了解:"), QColor(255, 128, 0));
    EXPECT_FALSE(box->isChecked());
    // A click on the inner check box counts as the user's and is reported.
    box->checkBox()->click();
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(clicked_, std::vector<int>{box->identity()});
    box->setChecked(false);  // set by the program: no click
    EXPECT_EQ(clicked_.size(), 1u);
    EXPECT_EQ(box->text(), QStringLiteral("我同意并已阅读了解:"));
    box->setDisabled(true);
    // A disabled QCheckBox ignores click(), so disabling the wrapper must reach the inner box.
    box->checkBox()->click();
    EXPECT_FALSE(box->isChecked());
}

TEST_F(SkinControlsTest, OptionButtonsOnOneParentExcludeEachOther) {
    std::vector<SkinRadioButton*> targets;
    for (int i = 0; i < 3; ++i) {
        targets.push_back(new SkinRadioButton(pane_.get(), QRect(113 + 95 * i, 95, 100, 25),
                                              QStringLiteral("选项%1").arg(i)));
    }
    // A second parent, so its option button forms a group of its own.
    QWidget elsewhere(pane_.get());
    auto* other = new SkinRadioButton(&elsewhere, QRect(0, 0, 100, 25), QStringLiteral("其他"));
    other->setChecked(true);

    targets[0]->radioButton()->click();
    targets[2]->radioButton()->click();
    EXPECT_FALSE(targets[0]->isChecked());
    EXPECT_TRUE(targets[2]->isChecked());
    targets[2]->radioButton()->click();  // clicking the chosen one keeps it chosen
    EXPECT_TRUE(targets[2]->isChecked());
    EXPECT_TRUE(other->isChecked());  // another parent, another group
    // Three user clicks, including the repeat click on the chosen option, are all reported.
    EXPECT_EQ(clicked_.size(), 3u);
    targets[1]->setBold(true);
    targets[1]->setTextColour(QColor(0, 136, 255));
    EXPECT_TRUE(targets[1]->isBold());
    EXPECT_EQ(targets[1]->textColour(), QColor(0, 136, 255));
}

TEST_F(SkinControlsTest, DropDownListHoldsEntriesAndReportsAChoice) {
    auto* list = new SkinComboBox(pane_.get(), QRect(86, 15, 115, 30),
                                  {QStringLiteral("缴费充值记录"), QStringLiteral("签到收入记录")});
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(list->text(), QStringLiteral("缴费充值记录"));
    int changes = 0;
    QObject::connect(list, &SkinComboBox::currentIndexChanged, [&] { ++changes; });
    // A change made by the program still emits currentIndexChanged but is not reported as a click.
    list->setCurrentIndex(1);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(clicked_.empty());  // set by the program
    // activated is the signal QComboBox sends for a user's choice, so emitting it stands for one.
    emit list->comboBox()->activated(1);
    EXPECT_EQ(clicked_, std::vector<int>{list->identity()});
    list->setDisabled(true);
    EXPECT_FALSE(list->comboBox()->isEnabled());
}

// ---- menu ----

TEST_F(SkinControlsTest, MenuNumbersEntriesWithSeparatorsCounted) {
    SkinMenu menu(pane_.get());
    // Entries and separators share one numbering that starts at 1, so every addition returns the
    // running count.
    EXPECT_EQ(menu.addEntry(QStringLiteral("用户信息")), 1);
    EXPECT_EQ(menu.addSeparator(), 2);
    EXPECT_EQ(menu.addEntry(QStringLiteral("更换头像")), 3);
    EXPECT_EQ(menu.addSeparator(), 4);
    EXPECT_EQ(menu.addEntry(QStringLiteral("我的客服")), 5);
    EXPECT_EQ(menu.count(), 5);
    EXPECT_TRUE(menu.isSeparator(4));
    EXPECT_EQ(menu.caption(5), QStringLiteral("我的客服"));
    menu.setEntryState(5, SkinMenu::Disabled);
    EXPECT_EQ(menu.entryState(5), -1);
    // Separators are QActions too, so entry 5 is action index 4.
    EXPECT_FALSE(menu.menu()->actions()[4]->isEnabled());
    menu.setEntryState(5, SkinMenu::Enabled);
    EXPECT_TRUE(menu.menu()->actions()[4]->isEnabled());
    // Numbers outside 1 to count() change nothing.
    menu.setEntryState(0, SkinMenu::Disabled);   // ignored
    menu.setEntryState(99, SkinMenu::Disabled);  // ignored
    EXPECT_EQ(menu.entryState(99), SkinMenu::Disabled);
}

TEST_F(SkinControlsTest, MenuReturnsTheChosenEntryAndRunsItsHandler) {
    SkinMenu menu(pane_.get());
    int ran = 0;
    menu.addEntry(QStringLiteral("用户信息"), QPixmap(), [&] { ran = 1; });
    menu.addSeparator();
    menu.addEntry(QStringLiteral("更换头像"), QPixmap(), [&] { ran = 3; });
    auto choose = [&](int entry, int key) {
        // A zero-delay timer runs once exec's own event loop is up, since exec blocks until the
        // menu closes.
        QTimer::singleShot(0, [&menu, entry, key] {
            if (entry > 0) {
                // Entry numbers start at 1, action indexes at 0.
                menu.menu()->setActiveAction(menu.menu()->actions()[entry - 1]);
            }
            SendKey(menu.menu(), key);
            // If the key chose nothing, Escape closes the menu so exec returns rather than waiting
            // forever.
            if (menu.menu()->isVisible()) {
                SendKey(menu.menu(), Qt::Key_Escape);  // the key chose nothing
            }
        });
        return menu.exec(QPoint(100, 100));
    };
    // Return on entry 3 returns its number and runs its handler.
    EXPECT_EQ(choose(3, Qt::Key_Return), 3);
    EXPECT_EQ(ran, 3);
    ran = 0;
    // Escape returns 0 and runs nothing.
    EXPECT_EQ(choose(0, Qt::Key_Escape), 0);
    EXPECT_EQ(ran, 0);
    menu.setEntryState(1, SkinMenu::Disabled);
    // A disabled entry cannot be chosen: 0, and its handler does not run.
    EXPECT_EQ(choose(1, Qt::Key_Return), 0);
    EXPECT_EQ(ran, 0);
}

TEST_F(SkinControlsTest, MenuPaintsItsOwnBackground) {
    SkinMenu menu(pane_.get());
    menu.addEntry(QStringLiteral("注销登录"));
    int painted = 0;
    // The painter receives the menu's width and height and paints over the whole area.
    menu.setBackgroundPainter([&](QPainter& p, int w, int h) {
        ++painted;
        p.fillRect(0, 0, w, h, QColor(255, 0, 0));
    });
    // The menu is sized before its pixel is read.
    menu.menu()->adjustSize();
    EXPECT_EQ(PixelOf(menu.menu(), QPoint(1, 1)), QColor(255, 0, 0));
    EXPECT_GE(painted, 1);
}

}  // namespace
}  // namespace velmora
