#pragma once

#include <cstdint>
#include <string>

namespace Vorna::Hash {

// Standard CRC-32 (IEEE 802.3, as in zlib) of the text up to its first NUL byte.
uint32_t CRC32(const char* text);
uint32_t CRC32(const std::string& text);

} // namespace Vorna::Hash
