#pragma once

#include <QColor>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <vector>

class QPainter;

namespace velmora {

// Keyboard focus for every window of the client, so that a shop owner can work without the
// mouse:
// - Tab and Shift+Tab move through the window's tab stops in visual order (rows top to bottom,
//   columns left to right, each pane's own controls together), not in creation order;
// - a tab stop is a control that is shown, enabled, takes the focus by Tab and is not covered by
//   a pane stacked over it: hidden pages, the login pane under a chosen pane and the top-up page
//   under the transfer pane are never reached, nor are bare helper widgets that draw nothing;
// - of a group of option buttons only the chosen one (or the first) is a stop; arrows move within;
// - Tab always leaves a list or grid (arrows move inside it); only an editable text area keeps it.
// Installed once per application; the skin controls install it themselves.
void InstallKeyboardFocus();

// Whether the widget is a stop of the Tab order now.
bool IsTabStop(const QWidget* widget);
// The tab stops inside `root` (a window, a pane) in the order Tab visits them.
std::vector<QWidget*> TabOrder(const QWidget* root);
// Moves the focus from `from` to the next (or previous) stop of its window, round the end.
bool MoveFocusByTab(QWidget* from, bool forward);

// The first stop of `root` that takes typing (a text box, a list to choose from), else its first
// stop; null when it has none.
QWidget* FirstInput(const QWidget* root);
// Puts the focus on FirstInput(root), as when a pane is chosen from the keyboard.
void FocusFirstInput(const QWidget* root);
// Puts the focus on the first stop of `root`.
void FocusFirstControl(const QWidget* root);

// Takes the caret out of the input boxes by moving the focus to `holder`, an invisible widget,
// unless the focus is on a control reached from the keyboard (a tile, a button): that one keeps
// it, so the focus never vanishes under the user's hands.
void ReleaseCaret(QWidget* holder);

// A closed Tab cycle: Tab and Shift+Tab in any of the widgets move only among them (a form whose
// boxes hand the focus to each other).
void SetTabCycle(std::initializer_list<QWidget*> widgets);

// Ctrl+PgDown and Ctrl+PgUp on `pane`'s window move through its `count` side tabs (numbered
// from 1, round the end) while the pane is shown: `current` tells the chosen tab, `select`
// chooses one; the focus then goes to the first input of what the tab shows.
void InstallSideTabKeys(QWidget* pane, int count, std::function<int()> current,
                        std::function<void(int)> select);

// The focus ring of the skin: an accent outline of FocusRingWidth pixels inside `rect`.
inline constexpr int FocusRingWidth = 2;
void DrawFocusRing(QPainter& painter, const QRectF& rect, const QColor& colour, qreal radius = 3.0);

}  // namespace velmora
