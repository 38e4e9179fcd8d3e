/*
 * Runs a transport's exchanges on a worker thread while the UI thread waits in a nested event
 * loop. RunOffUiThread shares a Pending record with the worker, relays the caller's cancel flag
 * every 50 ms, and ends the loop through a queued call on the application object once the worker
 * has its result.
 */
#include "shell/EventLoopTransport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>
#include <thread>

#include "ui/InputHold.h"

namespace velmora {
namespace {

// Without an application object, or on another thread, the exchange is made directly.
bool OnUiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

// Shared between the waiting caller and the worker.
struct Pending {
    // The flag the inner transport sees; the caller's flag is only copied into it from the UI
    // thread.
    CancelFlag cancel{false};
    const CancelFlag* callerCancel = nullptr;
    std::string result;
};

std::string RunOffUiThread(const std::function<std::string(const CancelFlag*)>& work,
                           const CancelFlag* callerCancel) {
    // The one-exchange rule: no input reaches the client's windows until this answer is in.
    const InputHold hold;
    // Shared ownership keeps the record alive for the worker's lambda, whatever order the two
    // sides finish in.
    auto pending = std::make_shared<Pending>();
    pending->callerCancel = callerCancel;
    QEventLoop loop;
    // A QPointer, so a quit queued after the loop object is gone does nothing.
    QPointer<QEventLoop> waiting(&loop);
    QObject* app = QCoreApplication::instance();

    // The caller's own cancel flag is honoured through ours.
    QTimer watch;
    if (callerCancel != nullptr) {
        // A flag already set before the call cancels from the start.
        pending->cancel = callerCancel->load();
        QObject::connect(&watch, &QTimer::timeout, [&pending] {
            if (pending->callerCancel->load()) {
                pending->cancel = true;
            }
        });
        // The timer fires only while the UI thread runs `loop.exec()`, so the flag is checked
        // every 50 ms during the wait.
        watch.start(50);
    }

    std::thread worker([pending, work, waiting, app] {
        pending->result = work(&pending->cancel);
        // Posted to the application object so the quit runs on the UI thread, inside the waiting
        // loop.
        QMetaObject::invokeMethod(
            app,
            [waiting] {
                if (waiting) {
                    waiting->quit();
                }
            },
            Qt::QueuedConnection);
    });
    loop.exec();
    // The loop also ends when the application quits; the exchange is then abandoned.
    pending->cancel = true;
    // Joining before return keeps `request`, `url` and `told`, which the work captures by
    // reference, alive for the whole exchange.
    worker.join();
    return std::move(pending->result);
}

}  // namespace

std::string EventLoopTransport::HttpTransport(const HttpRequest& request, ExchangeNotes* notes,
                                              const CancelFlag* cancel) {
    if (!OnUiThread()) {
        return inner_.HttpTransport(request, notes, cancel);
    }
    // The inner transport writes into a local; the caller's notes are filled only after the worker
    // has finished.
    ExchangeNotes told;
    std::string body = RunOffUiThread(
        [this, &request, &told](const CancelFlag* flag) {
            return inner_.HttpTransport(request, &told, flag);
        },
        cancel);
    if (notes != nullptr) {
        *notes = std::move(told);
    }
    return body;
}

std::string EventLoopTransport::FetchUrl(const std::string& url, const CancelFlag* cancel) {
    if (!OnUiThread()) {
        return inner_.FetchUrl(url, cancel);
    }
    return RunOffUiThread(
        [this, &url](const CancelFlag* flag) { return inner_.FetchUrl(url, flag); }, cancel);
}

}  // namespace velmora
