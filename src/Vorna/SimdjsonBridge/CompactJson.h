#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace SimdjsonBridge {

// Validates the text as one whole JSON document (syntax, UTF-8, nesting up to 1024) and writes it
// back without whitespace through the library's serializer: strings re-escaped, numbers as the
// library prints them, every member kept in order (duplicates included). Empty when the text is not
// valid JSON or memory runs out. Any thread; no shared state.
std::optional<std::string> CompactJson(std::string_view json);

} // namespace SimdjsonBridge
