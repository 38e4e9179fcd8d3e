#pragma once

#include <QWidget>

#include "ui/Palette.h"

namespace velmora {

class SkinHost;

// A small window of its own drawn without the system's frame: its picture (with its caption and
// close button) stands for the frame. It belongs to its owner window and is not modal; pressing
// on the background drags it, as a title bar would (`WindowDrag`); closing it destroys it.
class FramelessWindow : public QWidget {
    Q_OBJECT
public:
    // How the window's picture is laid: at `place`, over `fill`; with `extendEdges` the
    // picture's outer rows and columns also fill the margins around it, so that it reaches the
    // window's edges; a valid `frame` colour draws a one-pixel frame round the window.
    struct Picture {
        QString resource;
        QRect place;
        QColor fill = Palette::Surface;
        bool extendEdges = false;
        QColor frame;
    };

    FramelessWindow(QWidget* owner, const QString& title, const QSize& size,
                    const Picture& picture);

    SkinHost* host() const { return host_; }

    // Places the window at the centre of the owner window (or of the screen without one), where
    // the program places its windows (not on Wayland, where the compositor does).
    void CentreOverOwner();

protected:
    void changeEvent(QEvent* event) override;

private:
    SkinHost* host_ = nullptr;
};

}  // namespace velmora
