#pragma once

#include <QWidget>

#include <array>
#include <utility>
#include <vector>

#include "shell/ClientContext.h"

namespace velmora {

class SkinHost;
class SkinNavButton;

// The client's main window: a fixed 902 × 642 window with the navigation bar of seven buttons in
// its upper part and one content pane at a time from (8, 133).
class MainWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int NavButtonCount = 7;
    // Where the content panes stand (the personal centre reaches one row lower): one of them
    // always covers it.
    static constexpr QRect PaneArea{8, 133, 886, 477};

    explicit MainWindow(ClientContext& context);

    // Button n, from 1 to 7.
    SkinNavButton* navButton(int n) const;
    // Marks button n selected and the others not.
    void SetSelectedButton(int n);
    int selectedButton() const;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Ctrl+1 … Ctrl+7 choose a pane, Ctrl+Tab and Ctrl+Shift+Tab the next and previous one.
    void InstallNavigationKeys();
    // Draws the window's picture at the device pixel ratio and keeps the parts that show.
    void CutPicture(qreal ratio);

    ClientContext& context_;
    SkinHost* host_ = nullptr;
    // The window's picture, in the parts that show: the bands round the content area as they are
    // drawn, and one column of the content area (a vertical gradient, always under a pane) that
    // is stretched across it. The whole picture would hold 2.3 MB, three quarters of it never
    // seen. The parts are in device pixels at `pictureRatio_` (their places logical), drawn again
    // when the window paints at another ratio.
    std::vector<std::pair<QRect, QImage>> picture_;
    qreal pictureRatio_ = 1.0;
    std::array<SkinNavButton*, NavButtonCount> buttons_{};
};

// The panes of the navigation bar, in button order: the value is the button's number (1 to 7).
enum class NavPane {
    Centre = 1,
    Recharge,
    Verification,
    Tools,
    Statistics,
    FundManagement,
    AccountRecords,
};
// Where `pane` stands in `Panes::shell.navigation`.
constexpr std::size_t NavIndex(NavPane pane) {
    return static_cast<std::size_t>(pane) - 1;
}

// Selects the navigation button of `pane` and shows the pane: the personal centre with its funds
// overview (the login pane while nobody is logged in), else the button's pane. The other
// navigation panes are hidden; the login pane is never hidden here.
void SelectNavigation(ClientContext& context, NavPane pane);
// The same, chosen from the keyboard: the focus goes to the first input of the shown pane.
void SelectNavigationByKeyboard(ClientContext& context, NavPane pane);
// The widget `pane`'s button shows now (the login pane for the centre while nobody is logged in).
QWidget* NavigationPane(const ClientContext& context, NavPane pane);

}  // namespace velmora
