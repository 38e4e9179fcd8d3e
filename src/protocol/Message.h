#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Joins the fields of every request and of every answer.
inline constexpr std::string_view FieldSeparator = "#<>#";

// Every request starts with this field.
inline constexpr std::string_view RequestPrefix = "zb_";

// The signature of a request: 32 lowercase hexadecimal digits of the MD5 digest of the message
// with every separator removed, taken over its UTF-8 form. `message` is UTF-8.
std::string SignRequest(std::string_view message);

// True when a field value cannot be carried: the separator inside it would shift every field
// after it.
bool FieldCarriesSeparator(std::string_view field);

// Builds the signed request body for the given operation fields (UTF-8): "zb_", the fields and
// the signature joined by the separator, as GBK bytes. No value when a field holds the separator.
std::optional<std::string> BuildServerRequest(const std::vector<std::string>& fields);

// Builds an unsigned body ("zb_" and the fields, GBK), for the one upload that carries no
// signature. No value when a field holds the separator.
std::optional<std::string> BuildUnsignedRequest(const std::vector<std::string>& fields);

// Splits GBK answer bytes into fields, numbered from 1 in the returned order from index 0.
// Bytes from 0x81 to 0xFE start a double-byte character, so a separator is only recognised on a
// character boundary; 0x80 ("€" in the GBK conversion) and 0xFF stand alone, as the conversion
// reads them. Text after the last separator is a field only when it is not empty; the empty
// answer has no fields. The input is taken as it is: cut it at its first zero byte first.
std::vector<std::string> SplitResponse(std::string_view gbk);

// The same split as views into `gbk`; with `keepEmptyLast` an empty text after the last
// separator is a field too (a request's fields are read that way: its last field may be empty).
std::vector<std::string_view> SplitFields(std::string_view gbk, bool keepEmptyLast);

// "1" is true, every other text false.
bool FlagFromText(std::string_view text);

// A count field as a 32-bit integer; 0 when the text is not a whole number in range.
int CountFromText(std::string_view text);

}  // namespace velmora
