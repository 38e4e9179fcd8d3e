/*
 * Keeps scripted answers in a queue for each script name and records every exchange the client
 * makes. HttpTransport logs the request with its body split into UTF-8 fields and calls
 * onExchange. A refused script then gets an empty reply with neverSent set; otherwise the reply is
 * the front of that script's queue, and the last entry stays so it repeats. FetchUrl logs each
 * address and answers from the longest matching prefix. Answers must be set up before the
 * exchanges they should serve; exchangesWith and count read the log afterwards.
 */
#include "ScriptedTransport.h"

#include "protocol/Gbk.h"
#include "protocol/Message.h"

namespace velmora::testing {

void ScriptedTransport::answer(const std::string& script, const std::string& utf8) {
    // Converted to GBK here, so the queue holds the bytes the client would receive.
    answers_[script].push_back(Utf8ToGbk(utf8));
}

void ScriptedTransport::setAnswer(const std::string& script, const std::string& utf8) {
    // Replacing the queue with a single entry makes that entry the repeated one, because
    // HttpTransport never pops the last entry.
    answers_[script] = {Utf8ToGbk(utf8)};
}

void ScriptedTransport::answerBytes(const std::string& script, const std::string& bytes) {
    answers_[script].push_back(bytes);
}

void ScriptedTransport::setAnswerBytes(const std::string& script, const std::string& bytes) {
    answers_[script] = {bytes};
}

void ScriptedTransport::fetchAnswer(const std::string& prefix, const std::string& bytes) {
    // One answer per prefix; calling again with the same prefix replaces it.
    fetchAnswers_[prefix] = bytes;
}

void ScriptedTransport::setRefused(const std::string& script, bool refused) {
    if (refused) {
        refused_.insert(script);
    } else {
        refused_.erase(script);
    }
}

std::string ScriptedTransport::ScriptName(const std::string& url) {
    std::string name = url.substr(0, url.find('?'));
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string ScriptedTransport::HttpTransport(const HttpRequest& request, ExchangeNotes* notes,
                                             const CancelFlag*) {
    // fields starts empty and is filled from the body just below.
    Exchange exchange{
        request.url, request.method,         request.headers, request.body, ScriptName(request.url),
        {},          request.freshConnection};
    for (const std::string& field : SplitResponse(request.body)) {
        exchange.fields.push_back(GbkToUtf8(field));
    }
    // Logged before the refusal and answer checks, so refused and unanswered exchanges still show
    // in exchanges() and count().
    exchanges_.push_back(exchange);
    if (onExchange) {
        onExchange(exchange);
    }
    // Reset first so nothing from an earlier exchange stays in the caller's notes.
    if (notes != nullptr) {
        *notes = ExchangeNotes{};
    }
    if (refused_.count(exchange.script) != 0) {
        if (notes != nullptr) {
            notes->neverSent = true;
        }
        // The empty string is what a network failure looks like to the caller.
        return {};
    }
    auto found = answers_.find(exchange.script);
    if (found == answers_.end() || found->second.empty()) {
        return {};
    }
    std::string reply = found->second.front();
    // An entry is popped only while another one follows it: a queue [A, B] answers A, B, B, B and
    // so on.
    if (found->second.size() > 1) {
        found->second.pop_front();
    }
    // A date is given only when serviceTime is set and the reply is non-empty.
    if (notes != nullptr && serviceTime && !reply.empty()) {
        notes->date = serviceTime();
    }
    return reply;
}

std::string ScriptedTransport::FetchUrl(const std::string& url, const CancelFlag*) {
    fetches_.push_back(url);
    const std::string* best = nullptr;
    std::size_t bestLength = 0;
    for (const auto& [prefix, bytes] : fetchAnswers_) {
        if (url.starts_with(prefix) && prefix.size() >= bestLength) {
            best = &bytes;
            bestLength = prefix.size();
        }
    }
    // When no prefix matches, the empty string stands for a failed fetch.
    return best != nullptr ? *best : std::string();
}

std::vector<ScriptedTransport::Exchange> ScriptedTransport::exchangesWith(
    const std::string& script) const {
    // Copies are returned in the order the exchanges were recorded.
    std::vector<Exchange> matching;
    for (const Exchange& exchange : exchanges_) {
        if (exchange.script == script) {
            matching.push_back(exchange);
        }
    }
    return matching;
}

}  // namespace velmora::testing
