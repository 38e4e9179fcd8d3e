#include "protocol/Gbk.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <vector>

namespace velmora {
namespace {

// CP936 is GBK as the Windows code page has it (with 0x80 as the euro sign).
constexpr const char* kGbkName = "CP936";

class Converter {
public:
    Converter(const char* to, const char* from, std::string_view replacement)
        : handle_(iconv_open(to, from)), replacement_(replacement) {}
    ~Converter() {
        if (handle_ != reinterpret_cast<iconv_t>(-1)) {
            iconv_close(handle_);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::string Convert(std::string_view input) {
        std::string out;
        if (input.empty() || handle_ == reinterpret_cast<iconv_t>(-1)) {
            return out;
        }
        out.reserve(input.size() * 2);
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        char buffer[1024];
        while (inLeft > 0) {
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t rc = iconv(handle_, &in, &inLeft, &outPtr, &outLeft);
            out.append(buffer, sizeof buffer - outLeft);
            if (rc != static_cast<std::size_t>(-1)) {
                continue;
            }
            if (errno == E2BIG) {
                continue;
            }
            // EILSEQ: an invalid or unrepresentable sequence; EINVAL: an incomplete one at the end.
            // Either way one input byte (or one whole UTF-8 character) is replaced and skipped.
            out.append(replacement_);
            std::size_t skip = 1;
            if (errno == EILSEQ && SourceIsUtf8()) {
                skip = Utf8SequenceLength(in, inLeft);
            } else if (errno == EINVAL) {
                skip = inLeft;
            }
            in += skip;
            inLeft -= skip;
        }
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        iconv(handle_, nullptr, nullptr, &outPtr, &outLeft);
        out.append(buffer, sizeof buffer - outLeft);
        return out;
    }

private:
    bool SourceIsUtf8() const { return replacement_ == "?"; }

    // A well-formed UTF-8 character that GBK cannot hold is replaced as a whole; a malformed
    // byte is replaced on its own, so the text after it survives.
    static std::size_t Utf8SequenceLength(const char* at, std::size_t available) {
        const auto lead = static_cast<unsigned char>(at[0]);
        std::size_t length = 1;
        if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        }
        if (length > available) {
            return 1;
        }
        for (std::size_t i = 1; i < length; ++i) {
            if ((static_cast<unsigned char>(at[i]) & 0xC0) != 0x80) {
                return 1;
            }
        }
        return length;
    }

    iconv_t handle_;
    std::string replacement_;
};

// Converters opened once and kept: opening one costs more than converting a request, and the
// client runs each exchange on a thread of its own. A descriptor carries state, so each is
// used by one thread at a time: a conversion takes one from its direction's idle list (or opens
// one when all are busy) and gives it back after. The lists never hold more converters than ever
// ran at once, and like the rest of the process-wide state they are never freed, so that a
// worker still converting while the program ends finds them.
class ConverterPool {
public:
    ConverterPool(const char* to, const char* from, std::string_view replacement)
        : to_(to), from_(from), replacement_(replacement) {}

    std::string Convert(std::string_view input) {
        if (input.empty()) {
            return {};
        }
        Converter* converter = nullptr;
        {
            const std::lock_guard lock(mutex_);
            if (!idle_.empty()) {
                converter = idle_.back();
                idle_.pop_back();
            }
        }
        if (converter == nullptr) {
            converter = new Converter(to_, from_, replacement_);
        }
        std::string out = converter->Convert(input);
        const std::lock_guard lock(mutex_);
        idle_.push_back(converter);
        return out;
    }

private:
    const char* to_;
    const char* from_;
    std::string_view replacement_;
    std::mutex mutex_;
    std::vector<Converter*> idle_;
};

ConverterPool& ToGbk() {
    static ConverterPool* pool = new ConverterPool(kGbkName, "UTF-8", "?");
    return *pool;
}

ConverterPool& FromGbk() {
    static ConverterPool* pool = new ConverterPool("UTF-8", kGbkName, "\xEF\xBF\xBD");
    return *pool;
}

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

// Both encodings hold ASCII as the same bytes, so most request fields need no converter.
std::string Utf8ToGbk(std::string_view utf8) {
    return IsAscii(utf8) ? std::string(utf8) : ToGbk().Convert(utf8);
}

std::string GbkToUtf8(std::string_view gbk) {
    return IsAscii(gbk) ? std::string(gbk) : FromGbk().Convert(gbk);
}

std::size_t GbkByteLength(std::string_view utf8) {
    return IsAscii(utf8) ? utf8.size() : ToGbk().Convert(utf8).size();
}

}  // namespace velmora
