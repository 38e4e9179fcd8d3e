#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora::service {

// A posted script body read as the clients write it: GBK text, "zb_", the operation's fields and,
// for signed scripts, the signature, joined by the field separator. Nothing in it is used until
// the whole body has passed these checks.
class ScriptRequest {
public:
    enum class Problem {
        None,
        // empty, not GBK text, a zero byte, no "zb_" first, no signature field, a field that
        // ends in 0x80 ("€")
        Malformed,
        BadSignature,  // the signature does not match the fields
    };

    static ScriptRequest Parse(std::string_view body, bool signedRequest);

    Problem problem() const { return problem_; }
    bool ok() const { return problem_ == Problem::None; }
    // The operation's fields, UTF-8, without "zb_" and the signature.
    const std::vector<std::string>& fields() const { return fields_; }

private:
    Problem problem_ = Problem::Malformed;
    std::vector<std::string> fields_;
};

}  // namespace velmora::service
