#include "Vorna/Core/Hash.h"

#include <array>

namespace Vorna::Hash {

namespace {

constexpr uint32_t ReflectedPolynomial = 0xEDB88320u;

constexpr std::array<uint32_t, 256> MakeCrcTable()
{
	std::array<uint32_t, 256> table{};
	for (uint32_t i = 0; i < 256; ++i)
	{
		uint32_t crc = i;
		for (int bit = 0; bit < 8; ++bit)
			crc = (crc & 1u) ? (crc >> 1) ^ ReflectedPolynomial : crc >> 1;
		table[i] = crc;
	}
	return table;
}

constexpr std::array<uint32_t, 256> s_CrcTable = MakeCrcTable();

} // namespace

uint32_t CRC32(const char* text)
{
	uint32_t crc = 0xFFFFFFFFu;
	for (const unsigned char* byte = reinterpret_cast<const unsigned char*>(text); *byte; ++byte)
		crc = s_CrcTable[(crc ^ *byte) & 0xFFu] ^ (crc >> 8);
	return crc ^ 0xFFFFFFFFu;
}

uint32_t CRC32(const std::string& text)
{
	return CRC32(text.c_str());
}

uint32_t CRC32(const void* data, size_t size)
{
	uint32_t crc = 0xFFFFFFFFu;
	const auto* bytes = static_cast<const unsigned char*>(data);
	for (size_t i = 0; i < size; ++i)
		crc = s_CrcTable[(crc ^ bytes[i]) & 0xFFu] ^ (crc >> 8);
	return crc ^ 0xFFFFFFFFu;
}

uint64_t FNV1a64(const void* data, size_t size, uint64_t state)
{
	constexpr uint64_t Prime = 1099511628211ull;
	const auto* bytes = static_cast<const unsigned char*>(data);
	for (size_t i = 0; i < size; ++i)
		state = (state ^ bytes[i]) * Prime;
	return state;
}

} // namespace Vorna::Hash
