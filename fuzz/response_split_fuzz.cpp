// The answer split: any bytes the service (or anything posing as it) sends back.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "protocol/Message.h"
#include "protocol/Money.h"
#include "protocol/Response.h"

namespace {

// Well-formed UTF-8, as every text the conversion gives must be.
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        if (lead < 0x80) {
            length = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
        } else {
            return false;
        }
        if (i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

std::string Joined(const auto& fields) {
    std::string joined;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            joined.append(velmora::FieldSeparator);
        }
        joined.append(fields[i]);
    }
    return joined;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // The fields, joined again, are the text they came from: nothing lost, nothing made up.
    FUZZ_CHECK(Joined(SplitFields(bytes, true)) == bytes);
    const std::vector<std::string> split = SplitResponse(bytes);
    const std::string rejoined = Joined(split);
    FUZZ_CHECK(rejoined == bytes || rejoined + std::string(FieldSeparator) == bytes);

    const ServerResponse answer = ServerResponse::FromBytes(bytes);
    const std::string_view cut = CutAtZero(bytes);
    FUZZ_CHECK(cut.find('\0') == std::string_view::npos);
    FUZZ_CHECK(answer.empty() == cut.empty());
    FUZZ_CHECK(answer.fieldCount() == SplitResponse(cut).size());
    FUZZ_CHECK(IsUtf8(answer.text()));
    for (std::size_t n = 0; n <= answer.fieldCount() + 1; ++n) {
        FUZZ_CHECK(IsUtf8(answer.field(n)));
        // An amount read is one the field states exactly: its own text reads back the same.
        const std::optional<Money> amount = Money::Parse(answer.field(n));
        FUZZ_CHECK(answer.amount(n) == amount.value_or(Money()));
        if (amount) {
            FUZZ_CHECK(Money::Parse(amount->Text()) == amount);
            FUZZ_CHECK(Money::Parse(amount->Shortest()) == amount);
            FUZZ_CHECK(amount->Abs().fen() <= Money::MaxFen);
        }
        (void)answer.count(n);
        (void)answer.flag(n);
    }
    return 0;
}
