#pragma once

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
