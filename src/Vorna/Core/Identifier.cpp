#include "Vorna/Core/Identifier.h"

namespace Vorna {

namespace {
constexpr uint32_t FnvOffsetBasis = 0x811C9DC5u;
constexpr uint32_t FnvPrime = 0x01000193u;
} // namespace

Identifier::Identifier(std::string_view name) : m_Hash(Hash(name)), m_Name(name)
{
}

Identifier Identifier::FromHash(uint32_t hash)
{
	Identifier identifier;
	identifier.m_Hash = hash;
	return identifier;
}

uint32_t Identifier::Hash(std::string_view name)
{
	uint32_t hash = FnvOffsetBasis;
	for (const char byte : name)
	{
		// Sign-extended: bytes of 0x80 and above set the upper 24 bits, as on the managed side.
		hash ^= static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(byte)));
		hash *= FnvPrime;
	}
	return hash * FnvPrime;
}

} // namespace Vorna
