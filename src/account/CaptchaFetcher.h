#pragma once

#include <QObject>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <thread>

#include "protocol/Transport.h"
#include "ui/InputHold.h"

namespace velmora {

// Runs the picture-code fetches of the password-recovery windows on worker threads.
//
// One fetcher belongs to the window that owns the recovery windows (the main window) and is
// destroyed with it, before the transport the program built: it cancels and joins whatever still
// runs, so no worker outlives the objects it uses. A recovery window that closes only sets the
// cancel flags of its own fetches and never waits: the worker then ends by itself and its bytes
// are dropped, so no fetch ever touches a window that is gone. No thread is ever killed.
class CaptchaFetcher : public QObject {
    Q_OBJECT
public:
    // Runs on the user-interface thread with the body bytes (empty or the transport's failure
    // result when the fetch failed), unless the fetch was cancelled by then.
    using Done = std::function<void(const std::string& bytes)>;

    // The fetcher of `owner`, created as its child on first use.
    static CaptchaFetcher& For(QObject* owner);

    ~CaptchaFetcher() override;

    // Starts a GET of `url` (no body, nothing signed) on a worker thread.
    void Start(Transport& transport, const std::string& url,
               const std::shared_ptr<CancelFlag>& cancel, Done done);

    // Workers started and not yet finished.
    std::size_t running() const { return workers_.size(); }

private:
    explicit CaptchaFetcher(QObject* owner);
    void Finish(int id);

    struct Worker {
        int id = 0;
        std::shared_ptr<CancelFlag> cancel;
        // Like every exchange, a fetch holds the client's input until its answer is in.
        std::unique_ptr<InputHold> hold;
        std::thread thread;
    };
    std::list<Worker> workers_;
    int nextId_ = 0;
};

}  // namespace velmora
