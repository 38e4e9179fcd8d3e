#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace velmora::service {

// Runs the passes over the service's due work (recharge orders and withdrawals that have come
// due) in a thread of its own, a few times a second, from Start until Stop. The work waits in the
// store, so a restarted service picks up where it stopped.
class DueWorker {
public:
    // Each pass runs on its own: one that fails leaves the others running.
    explicit DueWorker(std::vector<std::function<void()>> passes) : passes_(std::move(passes)) {}
    ~DueWorker() { Stop(); }
    DueWorker(const DueWorker&) = delete;
    DueWorker& operator=(const DueWorker&) = delete;

    void Start();
    // Returns once the thread has ended; the pass it was running finishes first.
    void Stop();

private:
    void Run();

    std::vector<std::function<void()>> passes_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace velmora::service
