#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "protocol/Script.h"
#include "protocol/Transport.h"
#include "server/Service.h"

namespace velmora::service::testing {

// A running service with the demo accounts, on free loopback ports and an in-memory database,
// and the client's real transport to talk to it.
class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Service& service() { return *service_; }
    Store& store() { return service_->store(); }

    // The options of the test's service: free loopback ports, an in-memory database, the outbox
    // file, and no background completion of recharge orders (tests complete them with
    // Service::CompleteDueOrders after moving the clock).
    ServiceOptions TestOptions() const;

    // Stops the test's service and starts one with `options` on a fresh database.
    void Restart(const ServiceOptions& options);

    std::string scriptUrl(const std::string& script) const;
    std::string fileUrl(const std::string& file) const;
    std::string outsideUrl(const std::string& path) const;

    // A signed request, as the client sends it.
    ScriptResult Call(const std::string& script, const std::vector<std::string>& fields);
    ScriptResult CallUnsigned(const std::string& script, const std::vector<std::string>& fields);
    // Any body bytes posted to a script; the answer as UTF-8 (empty on an HTTP failure).
    std::string PostRaw(const std::string& script, const std::string& body);
    // A plain GET; the body bytes (empty on failure).
    std::string Fetch(const std::string& url, std::string* headers = nullptr);

    // Login as the account; the whole answer.
    ServerResponse Login(const std::string& name, const std::string& password);
    bool CanLogIn(const std::string& name, const std::string& password);
    bool PaymentPasswordIs(const std::string& name, const std::string& payment);

    // An account made directly in the store (no SMS round trip).
    void AddAccount(const std::string& name, const std::string& password,
                    const std::string& payment, std::string_view level,
                    const std::string& mobile = "13700001111");

    // An account made directly in the store with login password "demo1234", payment password
    // "pay123456", the given funds and available credit, and a bound card unless `card` is empty.
    void AddFundedAccount(const std::string& name, std::int64_t fundsFen, std::int64_t creditFen,
                          const std::string& card = "");
    // The account as the store holds it now (an empty account when there is none).
    Account AccountNamed(const std::string& name);

    // The newest SMS sent to a mobile (from the outbox file); empty without one.
    std::string LastSms(const std::string& mobile);

    // Moves the service clock forward to the next `hour`:30 local time.
    void MoveClockToNext(int hour);

    std::ostringstream console_;
    CurlTransport transport_;
    std::unique_ptr<Service> service_;
    std::string outboxFile_;
};

// Width and height from a PNG's header; 0 x 0 when the bytes are not a PNG.
std::pair<int, int> PngSize(const std::string& png);

// The text a QR-code picture holds, read by zbarimg; none when zbarimg is not installed (the
// caller skips), empty when it finds no code.
std::optional<std::string> DecodeQrCode(const std::string& png);

// The text between the first `start` and the next `end` after it.
std::string TextBetween(const std::string& text, const std::string& start, const std::string& end);

}  // namespace velmora::service::testing
