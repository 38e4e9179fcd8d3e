#pragma once

#include "protocol/Transport.h"

namespace velmora {

// Runs each exchange of another transport off the user-interface thread while the caller waits
// in a local event loop: windows keep painting, and the caller still gets the whole answer as a
// return value. Called from any other thread, or with no Qt application, it simply calls through.
// If the application quits while an exchange runs, the exchange is cancelled and gives the
// empty result.
//
// This is also where the client keeps to one exchange at a time: while the caller waits, the
// client's windows paint and move but take no input (see `InputHold`), so no other handler starts
// inside this wait and answers are applied in the order they were asked for.
class EventLoopTransport final : public Transport {
public:
    explicit EventLoopTransport(Transport& inner) : inner_(inner) {}

    std::string HttpTransport(const HttpRequest& request, ExchangeNotes* notes = nullptr,
                              const CancelFlag* cancel = nullptr) override;
    std::string FetchUrl(const std::string& url, const CancelFlag* cancel = nullptr) override;

private:
    Transport& inner_;
};

}  // namespace velmora
