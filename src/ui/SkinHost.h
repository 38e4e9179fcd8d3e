#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>

namespace velmora {

class SkinControl;

// The toolkit host of one window (a pane, the main window, a skinned dialog): paints the
// window's background picture behind its children and receives the clicks of every skin
// control on the window. A control's clicks go to the host of the nearest enclosing window
// that has one, so a sub-pane with its own host keeps its clicks to itself.
// The host is a child object of its window and lives as long as the window.
class SkinHost : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(SkinControl&)>;

    // How a background is drawn at a device pixel ratio (at its logical size times the ratio,
    // marked with it).
    using Drawing = std::function<QImage(qreal ratio)>;

    explicit SkinHost(QWidget* window, const QImage& background = QImage(), int opacity = 255);
    // The background drawn from a stored picture (RenderArtworkImage) at the given size, but only
    // when the window is first painted: a pane the user never opens never holds its picture.
    SkinHost(QWidget* window, const QString& artwork, const QSize& size, int opacity = 255);
    // The background drawn by `draw` when the window is first painted, at the ratio it is
    // painted at, and again when it is painted at another (moved to a screen of another scale).
    SkinHost(QWidget* window, Drawing draw, int opacity = 255);

    QWidget* window() const { return window_; }

    // The picture is drawn at the window's top-left corner at its own size, with the opacity
    // (0 to 255) applied.
    void setBackground(const QImage& background, int opacity = 255);
    // The picture at the window's device pixel ratio (drawn now if it waited for the first
    // paint).
    const QImage& background() const;
    int opacity() const { return opacity_; }

    // One handler each; a later call replaces the earlier handler.
    void onClick(Handler handler);
    void onRightButtonUp(Handler handler);

    // Repaints the window and its controls.
    void refresh();

    // The host attached to this window, or null.
    static SkinHost* of(QWidget* window);
    // The host of the widget's nearest enclosing window (the widget itself excluded), or null.
    static SkinHost* nearest(const QWidget* widget);

    void dispatchClick(SkinControl& control);
    void dispatchRightButtonUp(SkinControl& control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The background at `ratio`, drawn or taken at that ratio if it is another's.
    const QImage& backgroundAt(qreal ratio) const;

    QPointer<QWidget> window_;
    mutable QImage background_;
    // How the background is drawn at another ratio; none for a picture given as it is, which is
    // taken at another ratio only when it is one of Artwork.h's.
    Drawing draw_;
    int opacity_ = 255;
    Handler click_;
    Handler rightButtonUp_;
};

}  // namespace velmora
