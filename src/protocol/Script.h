#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/Response.h"

namespace velmora {

class Transport;

enum class ScriptOutcome {
    Answered,         // the service answered; test the answer's words and fields
    NetworkFailure,   // nothing usable came back (the empty answer)
    FieldNotCarried,  // nothing was sent: a field holds the separator, which no request can carry
};

struct ScriptResult {
    ScriptOutcome outcome = ScriptOutcome::NetworkFailure;
    ServerResponse answer;
    // The service's clock when it answered (its "Date" header, seconds since the epoch), where
    // the answer carried one.
    std::optional<std::int64_t> serviceTime;
    // A network failure in which the request surely never left (see `ExchangeNotes`); false for
    // every failure that may have reached the service.
    bool neverSent = false;

    bool answered() const { return outcome == ScriptOutcome::Answered; }
};

// One operation with the service: posts "zb_", the fields (UTF-8) and the signature, as GBK, to
// `baseUrl` + `script`, and waits for the whole answer.
ScriptResult CallServerScript(Transport& transport, std::string_view baseUrl,
                              std::string_view script, const std::vector<std::string>& fields);

// The same without a signature (the avatar upload carries none).
ScriptResult CallUnsignedScript(Transport& transport, std::string_view baseUrl,
                                std::string_view script, const std::vector<std::string>& fields);

}  // namespace velmora
