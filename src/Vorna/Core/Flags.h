#pragma once

#include <type_traits>

namespace Vorna {

// A set of the bits of an enumeration whose enumerators are single bits.
template<typename E>
class Flags
{
public:
	using Bits = std::underlying_type_t<E>;

	constexpr Flags() = default;
	constexpr Flags(E bit) : m_Bits(Bits(bit)) {}

	constexpr bool Has(E bit) const { return (m_Bits & Bits(bit)) != 0; }
	constexpr Flags operator|(Flags other) const { return FromBits(Bits(m_Bits | other.m_Bits)); }
	constexpr bool operator==(const Flags&) const = default;
	constexpr Bits GetBits() const { return m_Bits; }

	static constexpr Flags FromBits(Bits bits)
	{
		Flags flags;
		flags.m_Bits = bits;
		return flags;
	}

private:
	Bits m_Bits = 0;
};

} // namespace Vorna
