// Artwork at the screen's scale. This program runs once per scale (CTest gives the offscreen
// platform QT_SCALE_FACTOR 1, 1.25, 1.5 and 2), and every widget paints through its own path:
// pictures are drawn at their logical size times the scale, one picture pixel on one device
// pixel, and the stretched button pictures show no seam.
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>

#include <cmath>
#include <functional>
#include <memory>

#include "ClientFixture.h"
#include "account/LoginPane.h"
#include "centre/PersonalCentrePane.h"
#include "recharge/RechargePane.h"
#include "records/AccountRecordsPane.h"
#include "rewards/TaskWindow.h"
#include "shell/MainWindow.h"
#include "shell/StartupWindow.h"
#include "ui/Artwork.h"
#include "ui/SkinHost.h"
#include "ui/SkinImage.h"
#include "ui/SkinNavButton.h"
#include "ui/SkinPictureButton.h"

namespace velmora::testing {
namespace {

// The scale this run was given, checked against the screen's.
qreal Scale() {
    return qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
}

QImage Premultiplied(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The picture's pixels over white, as a control with a white background shows it.
QImage OnWhite(QImage picture) {
    picture.setDevicePixelRatio(1.0);
    QImage shown(picture.size(), QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::white);
    QPainter painter(&shown);
    painter.drawImage(0, 0, picture);
    return shown;
}

class DeviceRatioTest : public ClientFixture {
protected:
    void SetUp() override {
        ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
        ASSERT_DOUBLE_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), Scale());
    }
};

struct Shown {
    QImage picture;
    QSize logical;
};

struct ArtworkCase {
    const char* name;
    // Paints what shows the picture (grab()) and gives the picture it then holds.
    std::function<Shown(DeviceRatioTest&, Panes&, ClientContext&)> paint;
};

const ArtworkCase kArtwork[] = {
    {"a pane's background",
     [](DeviceRatioTest&, Panes& panes, ClientContext&) {
         panes.recharge->EnsureBuilt();
         panes.recharge->grab();
         return Shown{SkinHost::of(panes.recharge)->background(), panes.recharge->size()};
     }},
    {"the main window's icons",
     [](DeviceRatioTest&, Panes& panes, ClientContext&) {
         panes.mainWindow->grab();
         return Shown{panes.mainWindow->navButton(1)->icon().toImage(), QSize(40, 40)};
     }},
    {"a side button's icon",
     [](DeviceRatioTest&, Panes& panes, ClientContext&) {
         panes.recharge->EnsureBuilt();
         panes.recharge->grab();
         return Shown{panes.recharge->sideButton(1)->icon().toImage(), QSize(22, 22)};
     }},
    {"a picture on a pane",
     [](DeviceRatioTest&, Panes& panes, ClientContext&) {
         panes.login->grab();
         for (SkinImage* image : panes.login->findChildren<SkinImage*>()) {
             if (image->size() == QSize(260, 260)) {
                 return Shown{image->pixmap().toImage(), image->size()};
             }
         }
         return Shown{};
     }},
    {"a button drawn wholly by its pictures",
     [](DeviceRatioTest&, Panes& panes, ClientContext&) {
         SkinPictureButton* search = panes.accountRecords->searchButton();
         panes.accountRecords->grab();
         return Shown{search->currentImage(), search->size()};
     }},
    {"the login button's drawn state picture",
     [](DeviceRatioTest&, Panes& panes, ClientContext&) {
         panes.login->grab();
         return Shown{panes.login->loginButton()->currentImage(), QSize(120, 40)};
     }},
    {"a label's picture",
     [](DeviceRatioTest&, Panes& panes, ClientContext&) {
         panes.personalCentre->EnsureBuilt();
         panes.personalCentre->grab();
         for (QLabel* label : panes.personalCentre->findChildren<QLabel*>()) {
             if (!label->pixmap().isNull()) {
                 return Shown{label->pixmap().toImage(), label->size()};
             }
         }
         return Shown{};
     }},
    {"a window of its own's background",
     [](DeviceRatioTest&, Panes& panes, ClientContext& context) {
         auto* window = new TaskWindow(context, panes.mainWindow);
         window->grab();
         return Shown{window->host()->background(), window->size()};
     }},
};

TEST_F(DeviceRatioTest, EachArtworkIsDrawnAtItsLogicalSizeTimesTheScale) {
    BuildWindows();
    const qreal scale = Scale();
    for (const ArtworkCase& artwork : kArtwork) {
        SCOPED_TRACE(artwork.name);
        const Shown shown = artwork.paint(*this, panes(), context);
        ASSERT_FALSE(shown.picture.isNull());
        EXPECT_EQ(shown.picture.size(), shown.logical * scale);
        EXPECT_DOUBLE_EQ(shown.picture.devicePixelRatio(), scale);
    }
}

// A control between device pixels (at 13, 7 on a 1.25 screen its corner is at 16.25, 8.75) still
// lays its picture one to one on whole device pixels: no pixel is an average of two.
TEST_F(DeviceRatioTest, APictureShowsOneToOneOnDevicePixels) {
    const qreal scale = Scale();
    const QString resource = QStringLiteral(":/client/account/login_art.svg");
    // Not a whole number of device pixels at 1.25 and 1.5 either: 76.25 × 71.25 at 1.25.
    const QSize size(61, 57);
    QWidget window;
    window.resize(200, 120);
    auto* image = new SkinImage(&window, QRect(QPoint(13, 7), size), RenderArtwork(resource, size),
                                Qt::white);
    const QImage drawn = Premultiplied(window.grab().toImage());
    ASSERT_EQ(drawn.size(), window.size() * scale);

    const QImage meant = OnWhite(RenderArtworkImage(resource, size, scale));
    ASSERT_EQ(meant.size(), size * scale);
    const QPoint corner(qRound(image->x() * scale), qRound(image->y() * scale));
    // As much as shows of it: the device pixels whose centres lie on the control (at 1.5 the
    // picture is 92 pixels wide on a control 91.5 wide).
    const QRectF onDevice(QPointF(image->pos()) * scale, QSizeF(size) * scale);
    const QRect covered(
        QPoint(qCeil(onDevice.left() - 0.5), qCeil(onDevice.top() - 0.5)),
        QPoint(qCeil(onDevice.right() - 0.5) - 1, qCeil(onDevice.bottom() - 0.5) - 1));
    const QRect shows = QRect(corner, meant.size()).intersected(covered);
    ASSERT_GE(shows.width(), meant.width() - 1);
    ASSERT_GE(shows.height(), meant.height() - 1);
    EXPECT_TRUE(drawn.copy(shows) == meant.copy(shows.translated(-corner)));
}

// The main window's picture, kept in parts, is drawn at the scale and laid one to one: exactly
// the picture round the pane area, within two levels in it (one column of its gradient stretched
// across), but for its rounded corners.
TEST_F(DeviceRatioTest, TheMainWindowsPictureIsDrawnAtTheScale) {
    BuildWindows();
    EXPECT_EQ(MainWindowPictureDifferences(*panes().mainWindow, Scale(), MainWindow::PaneArea), 0);
}

// The splash shows its stored pixels at its size times the scale: the picture of twice the
// pixels above 1, one to one at 2 (and scaled down by Qt between).
TEST_F(DeviceRatioTest, TheSplashShowsThePictureForTheScale) {
    const qreal scale = Scale();
    StartupWindow splash([] {});
    const QImage shown = splash.pictureFor(scale);
    EXPECT_EQ(shown.size(), StartupWindow::Size * (scale > 1 ? 2 : 1));
    const QImage drawn = Premultiplied(splash.grab().toImage());
    EXPECT_EQ(drawn.size(), StartupWindow::Size * scale);
    if (scale == 1.0 || scale == 2.0) {
        EXPECT_TRUE(drawn == Premultiplied(shown));
    }
}

// A stretched button over a flat fill: inside its frame every row is one colour from the last
// column of the left border to the first of the right, and down its middle the colour runs one
// way only (its gradient). A pixel shared by two slices, or a middle blended with a border, shows
// as a column or row of another colour.
struct ButtonCase {
    const char* name;
    std::function<PictureButtonStyle()> style;
    QRect geometry;
};

bool OneWay(const std::vector<int>& values) {
    bool up = true;
    bool down = true;
    for (std::size_t i = 1; i < values.size(); ++i) {
        up = up && values[i] >= values[i - 1] - 1;
        down = down && values[i] <= values[i - 1] + 1;
    }
    return up || down;
}

TEST_F(DeviceRatioTest, AStretchedButtonShowsNoSeam) {
    const qreal scale = Scale();
    const auto sidebar = [] {
        return PictureButtonStyle::Sidebar(SkinPictureButton::LoadButtonStateImages());
    };
    const auto hot = [sidebar] {
        PictureButtonStyle style = sidebar();
        style.normal = style.hot;
        return style;
    };
    const ButtonCase buttons[] = {
        {"a side tab", sidebar, QRect(3, 2, 176, 50)},
        {"a side tab between device pixels", sidebar, QRect(13, 7, 175, 51)},
        {"a hot tab", hot, QRect(21, 33, 160, 32)},
        {"a primary button", [] { return PictureButtonStyle::Primary(); }, QRect(11, 9, 97, 31)},
        {"a wide primary button", [] { return PictureButtonStyle::Primary(); },
         QRect(7, 61, 341, 35)},
    };
    const QColor fill(28, 32, 40);
    const QMargins borders = ButtonImageBorders;
    for (const ButtonCase& button : buttons) {
        SCOPED_TRACE(button.name);
        QWidget window;
        window.resize(400, 120);
        window.setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, fill);
        window.setPalette(palette);
        new SkinPictureButton(&window, button.geometry, QString(), button.style());
        const QImage drawn = Premultiplied(window.grab().toImage());

        const QRect device = DeviceRect(button.geometry, scale);
        const int left = device.left() + qRound(borders.left() * scale);
        const int right = device.right() + 1 - qRound(borders.right() * scale);
        const int top = device.top() + qRound(borders.top() * scale);
        const int bottom = device.bottom() + 1 - qRound(borders.bottom() * scale);
        ASSERT_LT(left, right);
        ASSERT_LT(top, bottom);
        for (int y = top; y < bottom; ++y) {
            const QRgb first = drawn.pixel(left - 1, y);
            for (int x = left; x <= right; ++x) {
                ASSERT_EQ(drawn.pixel(x, y), first) << "row " << y << ", column " << x;
            }
        }
        const int middle = (left + right) / 2;
        std::vector<int> reds, greens, blues;
        for (int y = top - 1; y <= bottom; ++y) {
            reds.push_back(qRed(drawn.pixel(middle, y)));
            greens.push_back(qGreen(drawn.pixel(middle, y)));
            blues.push_back(qBlue(drawn.pixel(middle, y)));
        }
        EXPECT_TRUE(OneWay(reds) && OneWay(greens) && OneWay(blues));
    }
}

// A window moved to a screen of another scale shows its artwork drawn for that screen the next
// time it paints: on two screens, the second of twice the first's device pixel ratio.
class ScreenChangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QCoreApplication::instance() != nullptr) {
            GTEST_SKIP() << "needs a process of its own (the platform is set up with two screens)";
        }
        ASSERT_TRUE(screens_.isValid());
        QFile config(screens_.filePath(QStringLiteral("screens.json")));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(R"({"screens": [
            {"name": "one", "x": 0, "y": 0, "width": 1000, "height": 800, "dpr": 1},
            {"name": "two", "x": 1000, "y": 0, "width": 1000, "height": 800, "dpr": 2}]})");
        config.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toUtf8());
        app_ = std::make_unique<QApplication>(argc_, argv_);
        ASSERT_EQ(QGuiApplication::screens().size(), 2);
    }

    QTemporaryDir screens_;
    int argc_ = 1;
    char name_[16] = "ratio_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

TEST_F(ScreenChangeTest, AWindowMovedToAnotherScreenRedrawsItsArtworkForIt) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    const qreal first = screens[0]->devicePixelRatio();
    const qreal second = screens[1]->devicePixelRatio();
    ASSERT_DOUBLE_EQ(second, 2 * first);

    const QString art = QStringLiteral(":/client/account/login_art.svg");
    QWidget window;
    window.resize(300, 200);
    auto* host =
        new SkinHost(&window, QStringLiteral(":/client/recharge/background.svg"), window.size());
    auto* picture = new SkinImage(&window, QRect(10, 10, 100, 100),
                                  RenderArtwork(art, QSize(100, 100)), Qt::white);
    auto* button = new SkinPictureButton(&window, QRect(150, 20, 120, 40), QStringLiteral("登录"),
                                         PictureButtonStyle::Primary());
    auto* label = new QLabel(&window);
    label->setGeometry(10, 120, 48, 48);
    label->setPixmap(RenderArtwork(art, QSize(48, 48)));
    FollowDeviceRatio(label);
    window.show();
    window.grab();
    EXPECT_DOUBLE_EQ(picture->pixmap().devicePixelRatio(), first);
    EXPECT_DOUBLE_EQ(host->background().devicePixelRatio(), first);

    window.windowHandle()->setScreen(screens[1]);
    window.move(screens[1]->geometry().topLeft() + QPoint(20, 20));
    ASSERT_DOUBLE_EQ(window.devicePixelRatioF(), second);
    const QImage drawn = Premultiplied(picture->grab().toImage());
    EXPECT_TRUE(drawn == OnWhite(RenderArtworkImage(art, QSize(100, 100), second)));
    window.grab();
    EXPECT_DOUBLE_EQ(picture->pixmap().devicePixelRatio(), second);
    EXPECT_EQ(host->background().size(), window.size() * second);
    EXPECT_EQ(button->currentImage().size(), QSize(120, 40) * second);
    EXPECT_EQ(label->pixmap().size(), QSize(48, 48) * second);
}

}  // namespace
}  // namespace velmora::testing
