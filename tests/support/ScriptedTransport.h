#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "protocol/Transport.h"

namespace velmora::testing {

// A transport for tests: answers each exchange from a script of answers keyed by the name after
// the address's last "/" (a script such as "denglu.php"), and records every exchange's exact
// bytes. An exchange with no answer scripted gets the empty result, as on a network failure.
class ScriptedTransport final : public Transport {
public:
    struct Exchange {
        std::string url;
        std::string method;
        std::string headers;
        std::string body;                 // the bytes as sent (GBK)
        std::string script;               // the name after the last "/", without the query
        std::vector<std::string> fields;  // the body split on the separator, as UTF-8
        bool freshConnection = false;
    };

    // Queues an answer (UTF-8 text, sent back as GBK) for the next exchange with `script`. The
    // last queued answer of a script is repeated for every later exchange.
    void answer(const std::string& script, const std::string& utf8);
    // Drops the answers still queued for `script`: every later exchange with it gets this one.
    void setAnswer(const std::string& script, const std::string& utf8);
    // Queues raw answer bytes (an image, a body with a zero byte ...).
    void answerBytes(const std::string& script, const std::string& bytes);
    // Drops the answers still queued for `script`: every later exchange gets these bytes.
    void setAnswerBytes(const std::string& script, const std::string& bytes);
    // What FetchUrl gives for an address that starts with `prefix` (the longest match wins).
    void fetchAnswer(const std::string& prefix, const std::string& bytes);
    // Every later exchange with `script` fails before its request leaves, as on a refused
    // connection (false: answers as scripted again).
    void setRefused(const std::string& script, bool refused = true);

    // The service's clock (seconds since the epoch) that every answer's "Date" header tells;
    // unset, answers carry no date. An exchange that gets nothing back gets no date either.
    std::function<std::int64_t()> serviceTime;
    // Called with each exchange as it arrives, before it is answered (a test moves its clocks).
    std::function<void(const Exchange&)> onExchange;

    std::string HttpTransport(const HttpRequest& request, ExchangeNotes* notes = nullptr,
                              const CancelFlag* cancel = nullptr) override;
    std::string FetchUrl(const std::string& url, const CancelFlag* cancel = nullptr) override;

    const std::vector<Exchange>& exchanges() const { return exchanges_; }
    const std::vector<std::string>& fetches() const { return fetches_; }
    // Exchanges with one script, in order.
    std::vector<Exchange> exchangesWith(const std::string& script) const;
    std::size_t count(const std::string& script) const { return exchangesWith(script).size(); }

    static std::string ScriptName(const std::string& url);

private:
    std::map<std::string, std::deque<std::string>> answers_;
    std::map<std::string, std::string> fetchAnswers_;
    std::set<std::string> refused_;
    std::vector<Exchange> exchanges_;
    std::vector<std::string> fetches_;
};

}  // namespace velmora::testing
