#include "account/CaptchaFetcher.h"

namespace velmora {

CaptchaFetcher& CaptchaFetcher::For(QObject* owner) {
    if (auto* existing = owner->findChild<CaptchaFetcher*>(QString(), Qt::FindDirectChildrenOnly)) {
        return *existing;
    }
    return *new CaptchaFetcher(owner);
}

CaptchaFetcher::CaptchaFetcher(QObject* owner) : QObject(owner) {}

CaptchaFetcher::~CaptchaFetcher() {
    for (Worker& worker : workers_) {
        *worker.cancel = true;
    }
    // A cancelled exchange ends at the transport's next check; what the workers post back is
    // discarded with this object.
    for (Worker& worker : workers_) {
        if (worker.thread.joinable()) {
            worker.thread.join();
        }
    }
}

void CaptchaFetcher::Start(Transport& transport, const std::string& url,
                           const std::shared_ptr<CancelFlag>& cancel, Done done) {
    const int id = ++nextId_;
    Worker& worker = workers_.emplace_back();
    worker.id = id;
    worker.cancel = cancel;
    worker.hold = std::make_unique<InputHold>();
    worker.thread = std::thread([this, id, &transport, url, cancel, done = std::move(done)] {
        HttpRequest request;
        request.url = url;
        request.method = "GET";
        std::string bytes = transport.HttpTransport(request, nullptr, cancel.get());
        // Back on the user-interface thread; this object outlives the worker (it joins it).
        QMetaObject::invokeMethod(
            this,
            [this, id, cancel, done, bytes = std::move(bytes)] {
                Finish(id);
                if (!cancel->load()) {
                    done(bytes);
                }
            },
            Qt::QueuedConnection);
    });
}

void CaptchaFetcher::Finish(int id) {
    for (auto it = workers_.begin(); it != workers_.end(); ++it) {
        if (it->id == id) {
            // The worker's last act was to post this call: joining it takes no time.
            if (it->thread.joinable()) {
                it->thread.join();
            }
            workers_.erase(it);
            return;
        }
    }
}

}  // namespace velmora
