#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Vorna::Hash {

// Standard CRC-32 (IEEE 802.3, as in zlib) of the text up to its first NUL byte.
uint32_t CRC32(const char* text);
uint32_t CRC32(const std::string& text);
// Standard CRC-32 of `size` bytes, NUL bytes included.
uint32_t CRC32(const void* data, size_t size);

constexpr uint64_t FNV1a64OffsetBasis = 14695981039346656037ull;
// 64-bit FNV-1a of `size` bytes, continuing from `state` (the offset basis for a new hash).
uint64_t FNV1a64(const void* data, size_t size, uint64_t state = FNV1a64OffsetBasis);

} // namespace Vorna::Hash
