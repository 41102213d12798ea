#pragma once

#include <cstdint>

namespace Tessel {

// A counted block of elements crossing the managed boundary by value. Blocks native code makes
// come from Memory::AllocHGlobal and become the receiver's; the spare words stay 0 on our side.
template<typename T>
struct Array
{
	T* m_Elements = nullptr;
	int64_t m_Extra = 0;
	int32_t m_Length = 0;
	int32_t m_Flag = 0;

	T* begin() const { return m_Elements; }
	T* end() const { return m_Elements + m_Length; }
	int32_t Length() const { return m_Length; }
	T& operator[](int32_t index) const { return m_Elements[index]; }
};
static_assert(sizeof(Array<uint8_t>) == 24, "an Array is pointer, 64-bit word, 32-bit length, 32-bit flag");

} // namespace Tessel
