#pragma once

#include <cstddef>
#include <string_view>

namespace Vorna::Json {

// The text every escaper writes in place of one ill-formed UTF-8 part: the escape of U+FFFD.
inline constexpr std::string_view ReplacementEscape = "\\ufffd";

// The length of the well-formed UTF-8 sequence that starts at `at` (a byte of 0x80 or above), or 0
// with `badLength` set to the bytes of its maximal ill-formed part, which become one U+FFFD as
// Unicode recommends: a lone continuation or overlong lead is one part, a truncated sequence is one
// part, and the byte that broke it starts the next. Any thread.
size_t MeasureUtf8Sequence(std::string_view text, size_t at, size_t& badLength);

} // namespace Vorna::Json
