/*
 * Sends one operation to the service. Both calls build a body, signed or unsigned, and hand it to
 * Post, which posts it to baseUrl + script through the transport. Post reads the answer and
 * records the outcome, the service's time and whether the request surely never left.
 */
#include "protocol/Script.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "protocol/Message.h"
#include "protocol/Transport.h"

namespace velmora {
namespace {

// The scripts that charge the account or move its money: each goes out on a connection of its
// own, so that it is never sent twice (see `HttpRequest::freshConnection`).
bool MovesMoney(std::string_view script) {
    static constexpr std::string_view scripts[] = {
        "chongzhijiekou.php", "bianminchaxun.php", "tixian.php", "zhuanru.php",
        "zhuanchu.php",       "kaitong.php",       "shengji.php"};
    // The match is exact, so the name must be given exactly as listed, without a path or different
    // case.
    return std::find(std::begin(scripts), std::end(scripts), script) != std::end(scripts);
}

ScriptResult Post(Transport& transport, std::string_view baseUrl, std::string_view script,
                  const std::optional<std::string>& body) {
    ScriptResult result;
    // No body means a field held the separator; nothing is sent.
    if (!body) {
        result.outcome = ScriptOutcome::FieldNotCarried;
        return result;
    }
    HttpRequest request;
    request.url = std::string(baseUrl) + std::string(script);
    request.method = "POST";
    request.body = *body;
    // Only the listed money-moving scripts get a fresh connection.
    request.freshConnection = MovesMoney(script);
    ExchangeNotes notes;
    result.answer = ServerResponse::FromBytes(transport.HttpTransport(request, &notes));
    // A body that is empty, or starts with a zero byte as CurlTransport's FailedExchange does,
    // gives the empty answer and so counts as a network failure.
    result.outcome =
        result.answer.empty() ? ScriptOutcome::NetworkFailure : ScriptOutcome::Answered;
    result.serviceTime = notes.date;
    // Any answered exchange reached the service, so neverSent can only be true when there was no
    // answer.
    result.neverSent = !result.answered() && notes.neverSent;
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
