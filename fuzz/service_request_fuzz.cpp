// The stand-in service's request parser: any bytes posted to a script, read as a signed and as an
// unsigned body (ScriptRequest::Parse, which needs no running server). Besides not crashing:
//   - a body that passes signed passes unsigned too, with its signature as one more field;
//   - no field of a body that passes holds the field separator;
//   - the fields of a signed body that passes, signed again by the client's own request builder,
//     read back as the same fields.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "protocol/Message.h"
#include "server/ScriptRequest.h"

using velmora::service::ScriptRequest;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const ScriptRequest signedRequest = ScriptRequest::Parse(body, true);
    const ScriptRequest unsignedRequest = ScriptRequest::Parse(body, false);

    for (const ScriptRequest* request : {&signedRequest, &unsignedRequest}) {
        FUZZ_CHECK(request->ok() == (request->problem() == ScriptRequest::Problem::None));
        if (!request->ok()) {
            FUZZ_CHECK(request->fields().empty());
            continue;
        }
        for (const std::string& field : request->fields()) {
            FUZZ_CHECK(!velmora::FieldCarriesSeparator(field));
        }
    }
    // Only a signed reading can find a bad signature.
    FUZZ_CHECK(unsignedRequest.problem() != ScriptRequest::Problem::BadSignature);
    if (!signedRequest.ok()) {
        return 0;
    }

    FUZZ_CHECK(unsignedRequest.ok());
    const auto& fields = signedRequest.fields();
    const auto& withSignature = unsignedRequest.fields();
    FUZZ_CHECK(withSignature.size() == fields.size() + 1);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        FUZZ_CHECK(withSignature[i] == fields[i]);
    }
    FUZZ_CHECK(withSignature.back().size() == 32);

    const std::optional<std::string> again = velmora::BuildServerRequest(fields);
    FUZZ_CHECK(again.has_value());
    const ScriptRequest reread = ScriptRequest::Parse(*again, true);
    FUZZ_CHECK(reread.ok());
    FUZZ_CHECK(reread.fields() == fields);
    return 0;
}
