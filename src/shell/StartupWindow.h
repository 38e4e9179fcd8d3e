#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace velmora {

// The splash: a 350 × 403 picture with transparency (and one of twice its pixels for screens of
// a device pixel ratio above 1), shown while the client starts. Its timer
// fires once after 1.5 seconds and hands over to `onStartupTimer`.
class StartupWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int StartupDelayMs = 1500;
    static constexpr QSize Size{350, 403};

    explicit StartupWindow(std::function<void()> onStartupTimer);

    // The handler of the splash timer: stops the timer first, so that it runs only once even if
    // another tick is already queued, then starts the client.
    void OnStartupTimer();

    QTimer& timer() { return timer_; }
    // The picture at the window's size.
    const QImage& picture() const { return picture_; }
    // The picture shown at a device pixel ratio: the one of twice the pixels above 1.
    QImage pictureFor(qreal ratio) const;

    // Called once, soon after the splash is first drawn: what may wait until the user sees it.
    void setOnFirstPaint(std::function<void()> onFirstPaint);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> onStartupTimer_;
    std::function<void()> onFirstPaint_;
    QTimer timer_;
    QImage picture_;
    bool started_ = false;
};

}  // namespace velmora
