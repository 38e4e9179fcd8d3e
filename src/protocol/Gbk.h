#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

// The service speaks GBK (code page 936); the rest of the program holds UTF-8.
// Neither conversion fails: a byte sequence that is not valid in the source encoding, or a
// character that the target encoding cannot hold, becomes one replacement character ("?" in GBK,
// U+FFFD in UTF-8) and the rest of the text is converted as usual.
std::string Utf8ToGbk(std::string_view utf8);
std::string GbkToUtf8(std::string_view gbk);

// Length of a text as the service counts it: its size in GBK bytes (a Chinese character is 2).
std::size_t GbkByteLength(std::string_view utf8);

}  // namespace velmora
