/*
 * Shows each queued message on the console and, when a file name is given, appends it there, one
 * mutex keeping concurrent messages whole.
 */
#include "rules/SmsOutbox.h"

#include <fstream>

namespace velmora::service {

SmsOutbox::SmsOutbox(std::ostream& console, std::string file)
    : console_(console), file_(std::move(file)) {}

void SmsOutbox::Announce(std::string_view mobile, std::string_view text) {
    std::lock_guard lock(mutex_);
    console_ << "[SMS -> " << mobile << "] " << text << std::endl;
    // An empty file name turns the file off.
    if (!file_.empty()) {
        std::ofstream out(file_, std::ios::app);
        out << mobile << "\t" << text << "\n";
    }
}

}  // namespace velmora::service
