#include "ui/InputHold.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEvent>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <deque>
#include <memory>

namespace velmora {
namespace {

// The application-wide filter that does the holding. It lives as a child of the application, is
// created by the first hold and stays installed: outside a hold it only lets events pass, apart
// from keystrokes typed while earlier ones still wait for delivery (they queue behind them).
class HoldFilter final : public QObject {
public:
    explicit HoldFilter(QCoreApplication* app) : QObject(app) {
        busyTimer_.setSingleShot(true);
        busyTimer_.setInterval(InputHold::BusyCursorDelayMs);
        QObject::connect(&busyTimer_, &QTimer::timeout, this, [this] { ShowBusyCursor(); });
        app->installEventFilter(this);
    }

    ~HoldFilter() override { HideBusyCursor(); }

    void Begin() {
        if (depth_++ == 0) {
            busyTimer_.start();
        }
    }

    void End() {
        if (depth_ == 0 || --depth_ > 0) {
            return;
        }
        busyTimer_.stop();
        HideBusyCursor();
        ScheduleDelivery();
    }

    bool held() const { return depth_ > 0; }
    int kept() const { return static_cast<int>(kept_.size()); }
    QPointer<QWidget> programWindow;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event == delivering_) {
            return false;
        }
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::InputMethod:
                return (held() || !kept_.empty()) && Keep(receiver, event);
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::NonClientAreaMouseButtonPress:
            case QEvent::NonClientAreaMouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
            case QEvent::Shortcut:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::TabletPress:
            case QEvent::TabletRelease:
                // Releases and moves pass: alone they start nothing, and a press made before the
                // hold gets its release.
                return held() && IsUserInput(receiver, event);
            case QEvent::Close:
                return held() && RefuseClose(receiver, event);
            default:
                return false;
        }
    }

private:
    struct Kept {
        QPointer<QWidget> target;
        std::unique_ptr<QEvent> event;
    };

    // Input from the user arrives at a window first, and at a widget when it comes straight
    // from the platform (test tools included); what the program sends itself is not held.
    static bool IsUserInput(QObject* receiver, const QEvent* event) {
        if (qobject_cast<QWindow*>(receiver) != nullptr) {
            return true;
        }
        return receiver->isWidgetType() && event->spontaneous();
    }

    // The widget that the window's keystrokes go to now.
    static QWidget* FocusOf(QWindow* window) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->windowHandle() == window) {
                return top->focusWidget() != nullptr ? top->focusWidget() : top;
            }
        }
        return nullptr;
    }

    bool Keep(QObject* receiver, QEvent* event) {
        if (!IsUserInput(receiver, event)) {
            return false;
        }
        QWidget* target = nullptr;
        if (auto* window = qobject_cast<QWindow*>(receiver)) {
            target = FocusOf(window);
        } else {
            target = static_cast<QWidget*>(receiver);
        }
        if (target != nullptr) {
            kept_.push_back({target, std::unique_ptr<QEvent>(event->clone())});
        }
        if (!held()) {
            ScheduleDelivery();
        }
        return true;
    }

    // A top-level window's close always arrives as if from the window system (the program's own
    // close() included), so every close is refused here; the client closes its windows only in
    // handlers, which never run during a hold.
    bool RefuseClose(QObject* receiver, QEvent* event) {
        const bool window =
            qobject_cast<QWindow*>(receiver) != nullptr ||
            (receiver->isWidgetType() && static_cast<QWidget*>(receiver)->isWindow());
        QWidget* program = programWindow;
        if (!window ||
            (program != nullptr && (receiver == program || receiver == program->windowHandle()))) {
            return false;
        }
        event->ignore();
        return true;
    }

    void ScheduleDelivery() {
        if (kept_.empty() || deliveryPosted_) {
            return;
        }
        deliveryPosted_ = true;
        // Delivered once the handler that held input has finished, in a later pass of the loop.
        QMetaObject::invokeMethod(
            this, [this] { Deliver(); }, Qt::QueuedConnection);
    }

    static bool CanReceive(const QWidget* target) {
        if (target == nullptr || !target->isVisible() || !target->isEnabled()) {
            return false;
        }
        const QWidget* modal = QApplication::activeModalWidget();
        return modal == nullptr || modal == target->window() || modal->isAncestorOf(target);
    }

    void Deliver() {
        deliveryPosted_ = false;
        // A keystroke may start an exchange of its own: the rest then wait for its end.
        while (!held() && !kept_.empty()) {
            Kept next = std::move(kept_.front());
            kept_.pop_front();
            if (!CanReceive(next.target)) {
                continue;
            }
            QEvent* previous = delivering_;
            delivering_ = next.event.get();
            QCoreApplication::sendEvent(next.target, next.event.get());
            delivering_ = previous;
        }
    }

    void ShowBusyCursor() {
        if (!busyCursorShown_ && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(Qt::BusyCursor);
            busyCursorShown_ = true;
        }
    }

    void HideBusyCursor() {
        if (busyCursorShown_) {
            QGuiApplication::restoreOverrideCursor();
            busyCursorShown_ = false;
        }
    }

    int depth_ = 0;
    std::deque<Kept> kept_;
    QEvent* delivering_ = nullptr;
    bool deliveryPosted_ = false;
    bool busyCursorShown_ = false;
    QTimer busyTimer_;
};

QPointer<HoldFilter>& Filter() {
    static QPointer<HoldFilter> filter;
    return filter;
}

bool OnUiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

HoldFilter* FilterForThisThread() {
    if (!OnUiThread()) {
        return nullptr;
    }
    if (Filter().isNull()) {
        Filter() = new HoldFilter(QCoreApplication::instance());
    }
    return Filter().data();
}

}  // namespace

InputHold::InputHold() {
    if (HoldFilter* filter = FilterForThisThread()) {
        filter->Begin();
        active_ = true;
    }
}

InputHold::~InputHold() {
    if (active_ && !Filter().isNull()) {
        Filter()->End();
    }
}

bool InputHold::IsHeld() {
    return OnUiThread() && !Filter().isNull() && Filter()->held();
}

int InputHold::KeptKeystrokes() {
    return Filter().isNull() ? 0 : Filter()->kept();
}

void InputHold::SeeInputFirst() {
    if (HoldFilter* filter = FilterForThisThread()) {
        // The filter installed last sees events first.
        QCoreApplication::instance()->removeEventFilter(filter);
        QCoreApplication::instance()->installEventFilter(filter);
    }
}

void InputHold::SetProgramWindow(QWidget* window) {
    if (HoldFilter* filter = FilterForThisThread()) {
        filter->programWindow = window;
    }
}

}  // namespace velmora
