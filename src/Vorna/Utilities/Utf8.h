#pragma once

#include <string>
#include <string_view>

namespace Vorna {

inline constexpr char32_t ReplacementCharacter = U'\uFFFD';

// Appends the code points of UTF-8 text to `out`. Each maximal ill-formed part (a lone
// continuation byte, a lead byte that cannot start a sequence, an overlong form, a surrogate, a
// value above U+10FFFF, a sequence cut short) becomes one U+FFFD, and decoding resumes at the byte
// that broke it. Never throws; a byte-order mark is kept as a character. Any thread.
void DecodeUtf8(std::string_view text, std::u32string& out);

} // namespace Vorna
