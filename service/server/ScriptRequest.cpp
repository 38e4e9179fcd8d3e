#include "server/ScriptRequest.h"

#include "protocol/Gbk.h"
#include "protocol/Message.h"

namespace velmora::service {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

}  // namespace

ScriptRequest ScriptRequest::Parse(std::string_view body, bool signedRequest) {
    ScriptRequest request;
    if (body.empty() || body.find('\0') != std::string_view::npos) {
        return request;
    }
    // Every byte must belong to a GBK character: a body that does not convert cleanly is not
    // something a client wrote (GBK cannot carry U+FFFD itself).
    const std::string utf8 = GbkToUtf8(body);
    if (utf8.empty() || utf8.find(kReplacement) != std::string::npos) {
        return request;
    }
    // Every field counts, even an empty last one (an unsigned upload may end with an empty
    // picture).
    const std::vector<std::string_view> parts = SplitFields(body, true);
    if (parts.front() != RequestPrefix) {
        return request;
    }
    std::size_t last = parts.size();
    if (signedRequest) {
        if (parts.size() < 2) {
            return request;
        }
        const std::string_view signature = parts.back();
        // The message is everything before the separator that precedes the signature.
        const std::size_t messageSize = body.size() - signature.size() - FieldSeparator.size();
        const std::string message = GbkToUtf8(body.substr(0, messageSize));
        if (SignRequest(message) != signature) {
            request.problem_ = Problem::BadSignature;
            return request;
        }
        last = parts.size() - 1;
    }
    std::vector<std::string> fields;
    for (std::size_t i = 1; i < last; ++i) {
        // A field ending in 0x80 ("€") is refused: clients that take every byte from 0x80 up for
        // the first of two would read the separator behind it as part of the field, and a text
        // kept from it would shift every field after it in their answers.
        if (!parts[i].empty() && parts[i].back() == '\x80') {
            return request;
        }
        fields.push_back(GbkToUtf8(parts[i]));
    }
    request.fields_ = std::move(fields);
    request.problem_ = Problem::None;
    return request;
}

}  // namespace velmora::service
