#include "protocol/Script.h"

#include <optional>

#include "protocol/Message.h"
#include "protocol/Transport.h"

namespace velmora {
namespace {

ScriptResult Post(Transport& transport, std::string_view baseUrl, std::string_view script,
                  const std::optional<std::string>& body) {
    ScriptResult result;
    if (!body) {
        result.outcome = ScriptOutcome::FieldNotCarried;
        return result;
    }
    HttpRequest request;
    request.url = std::string(baseUrl) + std::string(script);
    request.method = "POST";
    request.body = *body;
    result.answer = ServerResponse::FromBytes(transport.HttpTransport(request));
    result.outcome =
        result.answer.empty() ? ScriptOutcome::NetworkFailure : ScriptOutcome::Answered;
    return result;
}

}  // namespace

ScriptResult CallServerScript(Transport& transport, std::string_view baseUrl,
                              std::string_view script, const std::vector<std::string>& fields) {
    return Post(transport, baseUrl, script, BuildServerRequest(fields));
}

ScriptResult CallUnsignedScript(Transport& transport, std::string_view baseUrl,
                                std::string_view script, const std::vector<std::string>& fields) {
    return Post(transport, baseUrl, script, BuildUnsignedRequest(fields));
}

}  // namespace velmora
