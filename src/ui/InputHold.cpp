#include "ui/InputHold.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDialog>
#include <QEvent>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <deque>
#include <limits>
#include <memory>

namespace velmora {
namespace {

// The result a shown dialog holds until the program ends it: `QDialog::done` sets the real one
// before it closes the window, so a close that finds another result is the program's own.
constexpr int kShownDialogResult = std::numeric_limits<int>::min() + 0x5e1d;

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
        ++begun;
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
    unsigned long long begun = 0;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event == delivering_) {
            return false;
        }
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                return (held() || !kept_.empty()) && IsUserInput(receiver, event) &&
                       Keep(receiver, event);
            case QEvent::InputMethod:
                // An input method's text comes from the program's side of the platform (never
                // spontaneous), in line with the keystrokes around it.
                return (held() || !kept_.empty()) && Keep(receiver, event);
            case QEvent::ShortcutOverride:
                // Claimed for the keystroke, so no shortcut is looked for: the keystroke is kept
                // with the others, and delivered later as a plain keystroke.
                if (held()) {
                    event->accept();
                    return true;
                }
                return false;
            case QEvent::Shortcut:
                // Goes to a shortcut or an action, neither a window nor a widget: dropped
                // whoever it is for, during a hold and when a kept keystroke is delivered (the
                // toolkit looks for shortcuts again then, since it is sent by the program).
                return held() ||
                       (delivering_ != nullptr && delivering_->type() == QEvent::KeyPress);
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::NonClientAreaMouseButtonPress:
            case QEvent::NonClientAreaMouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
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
            case QEvent::Show:
            case QEvent::Hide:
                MarkShownDialog(receiver, event->type() == QEvent::Show);
                return false;
            default:
                return false;
        }
    }

public:
    // Marks the dialogs shown before the filter existed as `Show` would have.
    static void MarkShownDialogs() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible()) {
                MarkShownDialog(top, true);
            }
        }
    }

private:
    struct Kept {
        // Where it goes: the focus of `window` at delivery when it came to a window (from the
        // platform), else the widget it was sent to (test tools, accessibility).
        QPointer<QObject> window;
        QPointer<QWidget> aimed;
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

    // The top-level widget shown in `window`.
    static QWidget* WidgetOf(const QWindow* window) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->windowHandle() == window) {
                return top;
            }
        }
        return nullptr;
    }

    // The widget that the window's keystrokes go to now.
    static QWidget* FocusOf(QObject* window) {
        QWidget* top = nullptr;
        if (auto* platformWindow = qobject_cast<QWindow*>(window)) {
            top = WidgetOf(platformWindow);
        } else if (window != nullptr && window->isWidgetType()) {
            top = static_cast<QWidget*>(window);
        }
        if (top == nullptr) {
            return nullptr;
        }
        return top->focusWidget() != nullptr ? top->focusWidget() : top;
    }

    bool Keep(QObject* receiver, QEvent* event) {
        Kept kept{nullptr, nullptr, std::unique_ptr<QEvent>(event->clone())};
        if (qobject_cast<QWindow*>(receiver) != nullptr) {
            kept.window = receiver;
        } else if (!receiver->isWidgetType()) {
            return false;
        } else if (event->type() == QEvent::InputMethod) {
            kept.window = static_cast<QWidget*>(receiver)->window();
        } else {
            kept.aimed = static_cast<QWidget*>(receiver);
        }
        kept_.push_back(std::move(kept));
        if (!held()) {
            ScheduleDelivery();
        }
        return true;
    }

    // A dialog on show holds `kShownDialogResult` as its result, and has it taken back when it
    // hides without the program having ended it (hidden, not done), so that no one reads it.
    static void MarkShownDialog(QObject* receiver, bool shown) {
        auto* dialog = qobject_cast<QDialog*>(receiver);
        if (dialog == nullptr || !dialog->isWindow()) {
            return;
        }
        if (shown) {
            dialog->setResult(kShownDialogResult);
        } else if (dialog->result() == kShownDialogResult) {
            dialog->setResult(QDialog::Rejected);
        }
    }

    // Whether a close of this window is the program ending a dialog (`QDialog::done`, so
    // `accept` and `reject` too), which is let through: only the user's closes wait.
    static bool ClosedByProgram(QObject* receiver) {
        QWidget* widget = nullptr;
        if (auto* window = qobject_cast<QWindow*>(receiver)) {
            widget = WidgetOf(window);
        } else if (receiver->isWidgetType()) {
            widget = static_cast<QWidget*>(receiver);
        }
        auto* dialog = qobject_cast<QDialog*>(widget);
        return dialog != nullptr && dialog->result() != kShownDialogResult;
    }

    // A top-level window's close always arrives as if from the window system (the program's own
    // close() included), so every close is refused here but a dialog's end (see
    // `ClosedByProgram`); the client closes its other windows only in handlers, which never run
    // during a hold.
    bool RefuseClose(QObject* receiver, QEvent* event) {
        const bool window =
            qobject_cast<QWindow*>(receiver) != nullptr ||
            (receiver->isWidgetType() && static_cast<QWidget*>(receiver)->isWindow());
        QWidget* program = programWindow;
        if (!window ||
            (program != nullptr && (receiver == program || receiver == program->windowHandle())) ||
            ClosedByProgram(receiver)) {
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
            // A Tab delivered before moves the focus: what was typed after it follows.
            QWidget* target = next.aimed != nullptr ? next.aimed.data() : FocusOf(next.window);
            if (!CanReceive(target)) {
                continue;
            }
            QEvent* previous = delivering_;
            delivering_ = next.event.get();
            QCoreApplication::sendEvent(target, next.event.get());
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
        HoldFilter::MarkShownDialogs();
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

unsigned long long InputHold::Begun() {
    return Filter().isNull() ? 0 : Filter()->begun;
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
