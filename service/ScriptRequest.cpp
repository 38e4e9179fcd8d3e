#include "ScriptRequest.h"

#include "protocol/Gbk.h"
#include "protocol/Message.h"

namespace velmora::service {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Splits GBK bytes on the separator at character boundaries, keeping every field, even an empty
// last one (an unsigned upload may end with an empty picture). `ends` receives where each field
// ends in the body.
std::vector<std::string_view> SplitKeepingEmpty(std::string_view gbk,
                                                std::vector<std::size_t>& ends) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < gbk.size()) {
        if (static_cast<unsigned char>(gbk[i]) >= 0x80) {
            i += 2;
            continue;
        }
        if (gbk.compare(i, FieldSeparator.size(), FieldSeparator) == 0) {
            fields.push_back(gbk.substr(start, i - start));
            ends.push_back(i);
            i += FieldSeparator.size();
            start = i;
            continue;
        }
        ++i;
    }
    fields.push_back(gbk.substr(start));
    ends.push_back(gbk.size());
    return fields;
}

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
    std::vector<std::size_t> ends;
    const std::vector<std::string_view> parts = SplitKeepingEmpty(body, ends);
    if (parts.front() != RequestPrefix) {
        return request;
    }
    std::size_t last = parts.size();
    if (signedRequest) {
        if (parts.size() < 2) {
            return request;
        }
        const std::string_view signature = parts.back();
        const std::string message = GbkToUtf8(body.substr(0, ends[parts.size() - 2]));
        if (SignRequest(message) != signature) {
            request.problem_ = Problem::BadSignature;
            return request;
        }
        last = parts.size() - 1;
    }
    for (std::size_t i = 1; i < last; ++i) {
        request.fields_.push_back(GbkToUtf8(parts[i]));
    }
    request.problem_ = Problem::None;
    return request;
}

}  // namespace velmora::service
