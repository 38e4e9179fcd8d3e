#pragma once

#include <mutex>
#include <ostream>
#include <string>
#include <string_view>

namespace velmora::service {

// There is no SMS gateway: every message the service "sends" is kept in the store's outbox
// (written by the store, inside the transaction that decided to send it), printed on the
// console and, when a file is given, appended to it one message a line, so a person running
// the demo can read the codes and recovered passwords.
class SmsOutbox {
public:
    SmsOutbox(std::ostream& console, std::string file);

    // Shows a message that the store has just queued.
    void Announce(std::string_view mobile, std::string_view text);

private:
    std::mutex mutex_;
    std::ostream& console_;
    std::string file_;
};

}  // namespace velmora::service
