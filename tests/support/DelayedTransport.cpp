/*
 * Wraps another transport for tests: each exchange is looked up by its script name, paused for
 * that script's configured delay, then passed to the inner transport. The log records "start"
 * before the pause and "end" after the inner call returns, so the order of overlapping exchanges
 * on several threads can be checked. The mutex guards both the delay table and the log; the pause
 * itself runs without it.
 */
#include "DelayedTransport.h"

#include <chrono>
#include <thread>

#include "ScriptedTransport.h"

namespace velmora::testing {

void DelayedTransport::delay(const std::string& script, int milliseconds) {
    std::lock_guard lock(mutex_);
    delays_[script] = milliseconds;
}

std::vector<std::string> DelayedTransport::log() const {
    std::lock_guard lock(mutex_);
    return log_;
}

void DelayedTransport::Note(const std::string& what) {
    std::lock_guard lock(mutex_);
    log_.push_back(what);
}

void DelayedTransport::Pause(const std::string& script, const CancelFlag* cancel) const {
    int milliseconds = 0;
    {
        // The delay is copied out under the lock and the lock released before sleeping, so other
        // threads can log or set delays during the pause.
        std::lock_guard lock(mutex_);
        if (const auto found = delays_.find(script); found != delays_.end()) {
            milliseconds = found->second;
        }
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // Sleeps in 2 ms steps so a set cancel flag ends the pause within about 2 ms; a null flag
    // means the pause runs to its end.
    while (std::chrono::steady_clock::now() < until && (cancel == nullptr || !cancel->load())) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::string DelayedTransport::HttpTransport(const HttpRequest& request, ExchangeNotes* notes,
                                            const CancelFlag* cancel) {
    const std::string script = ScriptedTransport::ScriptName(request.url);
    Note("start " + script);
    Pause(script, cancel);
    // "end" is logged only when the inner call returns; an exception from it leaves a "start" with
    // no matching "end".
    std::string answer = inner_.HttpTransport(request, notes, cancel);
    Note("end " + script);
    return answer;
}

std::string DelayedTransport::FetchUrl(const std::string& url, const CancelFlag* cancel) {
    const std::string script = ScriptedTransport::ScriptName(url);
    Note("start " + script);
    Pause(script, cancel);
    std::string answer = inner_.FetchUrl(url, cancel);
    Note("end " + script);
    return answer;
}

}  // namespace velmora::testing
