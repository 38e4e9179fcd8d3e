/*
 * Normalises text typed into fields: a digits check, space removal and trimming of blanks and
 * tabs.
 */
#include "rules/TypedText.h"

#include <algorithm>

namespace velmora::service {

bool AllDigits(std::string_view text) {
    // Empty text gives false.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string WithoutSpaces(std::string text) {
    std::erase(text, ' ');
    return text;
}

std::string Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    // "  12 \t" becomes "12"; text of only blanks and tabs has already returned empty.
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

}  // namespace velmora::service
