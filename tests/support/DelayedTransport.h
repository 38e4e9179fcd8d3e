#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "protocol/Transport.h"

namespace velmora::testing {

// Hands every exchange to another transport after a pause of its script's own (none unless
// set), on whatever thread calls it, and keeps a log of when each exchange started and ended:
// "start qiandao.php", "end qiandao.php". A cancelled exchange ends its pause at once.
class DelayedTransport final : public Transport {
public:
    explicit DelayedTransport(Transport& inner) : inner_(inner) {}

    void delay(const std::string& script, int milliseconds);
    std::vector<std::string> log() const;

    std::string HttpTransport(const HttpRequest& request, ExchangeNotes* notes = nullptr,
                              const CancelFlag* cancel = nullptr) override;
    std::string FetchUrl(const std::string& url, const CancelFlag* cancel = nullptr) override;

private:
    void Pause(const std::string& script, const CancelFlag* cancel) const;
    void Note(const std::string& what);

    Transport& inner_;
    mutable std::mutex mutex_;
    std::map<std::string, int> delays_;
    std::vector<std::string> log_;
};

}  // namespace velmora::testing
