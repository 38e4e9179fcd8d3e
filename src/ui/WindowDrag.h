#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <functional>

class QWidget;

namespace velmora {

// How a window drawn without the system's frame is moved: its grip (the part of its picture that
// stands for a title bar) is dragged as a title bar would be. A left press on the grip asks the
// platform to move the window (`QWindow::startSystemMove`): the window manager on X11, the
// compositor on Wayland, which alone can move a window there. Only where the platform refuses (an
// X server without a window manager, the offscreen platform) does the window follow the pointer
// itself with `move()`.
//
// The drag watches the window's own mouse events, those no control on it took: a press on a
// button or a text box never moves the window. It is a child of the window and goes with it.
class WindowDrag : public QObject {
    Q_OBJECT
public:
    // Whether a press at this point (in the window's coordinates) moves the window.
    using Grip = std::function<bool(const QPoint& at)>;

    // Dragging the window anywhere a control does not cover.
    explicit WindowDrag(QWidget* window);
    WindowDrag(QWidget* window, Grip grip);
    // Dragging the window by a band across its top, `height` pixels high.
    static WindowDrag* ByTopBand(QWidget* window, int height);

    // A drag the window follows itself is under way (the platform refused to move it).
    bool following() const { return following_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    Grip grip_;
    bool following_ = false;
    QPoint offset_;
};

// Whether the program places its own windows. On Wayland the compositor does: a window's position
// is neither known nor set by the program, and a dialog appears where the compositor puts it for
// its transient parent.
bool ProgramPlacesWindows();

// Centres the window on `area` (global coordinates) where the program places its windows; does
// nothing elsewhere, and for an empty area.
void CentreWindowOn(QWidget* window, const QRect& area);

}  // namespace velmora
