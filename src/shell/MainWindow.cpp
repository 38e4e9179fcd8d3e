/*
 * Builds the main window: a skinned bar of seven navigation buttons, keyboard shortcuts for them,
 * and a background kept as cut parts of one picture. Clicks, shortcuts and the free functions all
 * go through SelectNavigation, which marks the button in the window and shows the matching pane
 * from `context.panes`, using the login pane for the centre while nobody is logged in. Closing the
 * window ends the program through the prompter.
 */
#include "shell/MainWindow.h"

#include <QCloseEvent>
#include <QEvent>
#include <QIcon>
#include <QKeySequence>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QShortcut>

#include <algorithm>
#include <cmath>
#include <functional>

#include "shell/AccountState.h"
#include "shell/Pane.h"
#include "shell/Prompter.h"
#include "ui/Artwork.h"
#include "ui/InputHold.h"
#include "ui/KeyboardFocus.h"
#include "ui/Palette.h"
#include "ui/SkinHost.h"
#include "ui/SkinNavButton.h"
#include "ui/SkinStyle.h"

namespace velmora {
namespace {

struct NavEntry {
    const char* caption;
    const char* icon;
};

// Entry n-1 belongs to button n, in NavPane order.
const NavEntry kNavEntries[MainWindow::NavButtonCount] = {
    {"用户中心", ":/client/nav/user.svg"},    {"综合缴费", ":/client/nav/recharge.svg"},
    {"便民查询", ":/client/nav/query.svg"},   {"便民魔方", ":/client/nav/cube.svg"},
    {"资金统计", ":/client/nav/chart.svg"},   {"资金管理", ":/client/nav/wallet.svg"},
    {"账户记录", ":/client/nav/records.svg"},
};

}  // namespace

MainWindow::MainWindow(ClientContext& context) : QWidget(nullptr), context_(context) {
    setWindowTitle(QStringLiteral("Velmora"));
    setFixedSize(902, 642);
    // Closing this window ends the program, even while an answer is awaited.
    InputHold::SetProgramWindow(this);
    host_ = new SkinHost(this);
    CutPicture(InitialRatio());
    const NavButtonStyle style = NavButtonStyle::TopBar();
    // Button n stands at x = 20 + 95(n-1): button 7 at 590, each 90 wide with 5 pixels between.
    for (int n = 1; n <= NavButtonCount; ++n) {
        const NavEntry& entry = kNavEntries[n - 1];
        auto* button = new SkinNavButton(this, QRect(20 + 95 * (n - 1), 32, 90, 90),
                                         QString::fromUtf8(entry.caption), style);
        button->setIcon(RenderArtwork(QString::fromUtf8(entry.icon), QSize(40, 40)));
        button->setIconLayout(2);
        button->setTextColour(Palette::OnAccent);
        buttons_[static_cast<std::size_t>(n - 1)] = button;
    }
    // The window opens with the personal centre's button selected.
    SetSelectedButton(1);
    host_->onClick([this](SkinControl& control) {
        for (int n = 1; n <= NavButtonCount; ++n) {
            // The clicked control is matched to a button by identity; a click on any other control
            // does nothing here.
            if (control.identity() == buttons_[static_cast<std::size_t>(n - 1)]->identity()) {
                // A button pressed from the keyboard holds the focus: the keys go on into the
                // chosen pane.
                if (control.hasFocus()) {
                    SelectNavigationByKeyboard(context_, static_cast<NavPane>(n));
                } else {
                    SelectNavigation(context_, static_cast<NavPane>(n));
                }
                return;
            }
        }
    });
    InstallNavigationKeys();
}

void MainWindow::CutPicture(qreal ratio) {
    picture_.clear();
    // The ratio is stored first so that paintEvent can tell when the parts must be cut again.
    pictureRatio_ = ratio;
    const QImage whole =
        DrawArtworkImage(QStringLiteral(":/client/main_background.svg"), size(), ratio);
    const auto part = [&](const QRect& logical, const QRect& cut) {
        QImage kept = whole.copy(cut);
        kept.setDevicePixelRatio(ratio);
        picture_.emplace_back(logical, std::move(kept));
    };
    // Subtracting the pane area leaves the rectangles round it; each is copied at its device size.
    for (const QRect& band : QRegion(rect()) - QRegion(PaneArea)) {
        part(band, DeviceRect(band, ratio));
    }
    // One device pixel's column.
    const QRect area = DeviceRect(PaneArea, ratio);
    // The column is taken at the pane area's centre, x = 450 logically: at ratio 2 that is device
    // column 900.
    part(PaneArea, QRect(qRound(PaneArea.center().x() * ratio), area.top(), 1, area.height()));
}

void MainWindow::InstallNavigationKeys() {
    const auto bind = [this](const QKeySequence& keys, const std::function<int()>& target) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, target] {
            SelectNavigationByKeyboard(context_, static_cast<NavPane>(target()));
        });
    };
    for (int n = 1; n <= NavButtonCount; ++n) {
        // Qt::Key_0 + n gives the keys 1 to 7 for Ctrl+1 … Ctrl+7.
        bind(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + n)), [n] { return n; });
    }
    const auto step = [this](int by) {
        return [this, by] {
            // With no button selected (0), stepping counts from button 1.
            const int current = std::max(selectedButton(), 1);
            // Wraps round: from 7 by +1, (6 + 1 + 7) % 7 + 1 = 1; from 1 by -1, (0 - 1 + 7) % 7 +
            // 1 = 7.
            return (current - 1 + by + NavButtonCount) % NavButtonCount + 1;
        };
    };
    bind(QKeySequence(Qt::CTRL | Qt::Key_Tab), step(1));
    // Shift+Tab arrives as Backtab on most keyboards.
    bind(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), step(-1));
    // Both forms are bound, so the previous pane is reached whichever key code arrives.
    bind(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), step(-1));
}

SkinNavButton* MainWindow::navButton(int n) const {
    // Any n outside 1 to 7 gives nullptr.
    return n >= 1 && n <= NavButtonCount ? buttons_[static_cast<std::size_t>(n - 1)] : nullptr;
}

void MainWindow::SetSelectedButton(int n) {
    for (int i = 1; i <= NavButtonCount; ++i) {
        buttons_[static_cast<std::size_t>(i - 1)]->setSelected(i == n);
    }
}

int MainWindow::selectedButton() const {
    for (int i = 1; i <= NavButtonCount; ++i) {
        if (buttons_[static_cast<std::size_t>(i - 1)]->selected()) {
            return i;
        }
    }
    // 0 when no button is selected.
    return 0;
}

void MainWindow::changeEvent(QEvent* event) {
    // The controls are refreshed each time the window becomes active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        host_->refresh();
    }
    QWidget::changeEvent(event);
}

void MainWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The parts are drawn again only when the painter's ratio differs from the one they were cut
    // at.
    if (const qreal ratio = PaintRatio(painter); !qFuzzyCompare(ratio, pictureRatio_)) {
        CutPicture(ratio);
    }
    // Each part over its place with its edges on whole device pixels, unsmoothed: the bands one
    // to one, the column stretched across the pane area, and the parts meeting without a seam.
    const QTransform toDevice = painter.deviceTransform();
    const QTransform toLogical = toDevice.inverted();
    for (const auto& [place, part] : picture_) {
        // Parts outside the region being repainted are skipped.
        if (event->region().intersects(place)) {
            const QRectF onDevice = toDevice.mapRect(QRectF(place));
            const QRectF edges(
                QPointF(std::round(onDevice.left()), std::round(onDevice.top())),
                QPointF(std::round(onDevice.right()), std::round(onDevice.bottom())));
            // The rounded device rectangle is mapped back to logical coordinates, so every part's
            // edges fall on whole device pixels.
            painter.drawImage(toLogical.mapRect(edges), part, QRectF(part.rect()));
        }
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // Closing the main window ends the program, whatever other windows are open.
    context_.prompter.EndProgram();
}

QWidget* NavigationPane(const ClientContext& context, NavPane pane) {
    const int n = static_cast<int>(pane);
    const Panes& panes = context.panes;
    if (n < 1 || n > MainWindow::NavButtonCount) {
        return nullptr;
    }
    // The centre shows the login pane until someone logs in.
    if (n == 1 && !context.account.LoggedIn) {
        return panes.shell.login;
    }
    // For n in 1 to 7, NavIndex gives n - 1.
    return panes.shell.navigation[NavIndex(pane)];
}

void SelectNavigationByKeyboard(ClientContext& context, NavPane pane) {
    SelectNavigation(context, pane);
    if (QWidget* shown = NavigationPane(context, pane)) {
        FocusFirstInput(shown);
    }
}

void SelectNavigation(ClientContext& context, NavPane pane) {
    const int n = static_cast<int>(pane);
    Panes& panes = context.panes;
    // Out-of-range panes, or a call before the main window is recorded in the panes, change
    // nothing.
    if (n < 1 || n > MainWindow::NavButtonCount || panes.mainWindow == nullptr) {
        return;
    }
    panes.mainWindow->SetSelectedButton(n);
    const auto& navPanes = panes.shell.navigation;
    QWidget* shown = navPanes[static_cast<std::size_t>(n - 1)];
    if (n == 1 && !context.account.LoggedIn) {
        shown = panes.shell.login;
    } else if (n == 1) {
        // The logged-in centre shows its navigation pane with the funds overview raised on top of
        // it.
        navPanes[0]->show();
        panes.shell.centreHome->show();
        panes.shell.centreHome->raise();
    }
    shown->show();
    // The chosen pane comes to the front, also over the login pane that stays shown while
    // nobody is logged in: the user sees what they clicked.
    shown->raise();
    // Every navigation pane except button n's is hidden, even when the login pane stands in for
    // the centre.
    for (QWidget* pane : navPanes) {
        if (pane != navPanes[static_cast<std::size_t>(n - 1)]) {
            pane->hide();
        }
    }
}

}  // namespace velmora
