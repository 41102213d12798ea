#pragma once

#include "Tessel/ManagedObject.h"
#include "Tessel/Memory.h"
#include "Tessel/String.h"

#include <cstdint>
#include <memory>
#include <type_traits>

namespace Tessel {

// A counted block of elements crossing the managed boundary by value. Blocks native code makes
// come from Memory::AllocHGlobal and become the receiver's; the spare words stay 0 on our side.
// As a field value or call argument, an array of a managed value type carries the elements' bytes,
// an array of strings carries Strings and an array of any other reference type ManagedObjects
// (an empty one for a null element).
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

	// A block of `length` value-initialised elements (empty objects, null texts); an empty array
	// for a length of 0 or when out of memory.
	static Array New(int32_t length)
	{
		Array array;
		if (length <= 0)
			return array;
		array.m_Elements = static_cast<T*>(Memory::AllocHGlobal(sizeof(T) * static_cast<size_t>(length)));
		if (!array.m_Elements)
			return array;
		std::uninitialized_value_construct_n(array.m_Elements, length);
		array.m_Length = length;
		return array;
	}

	// Releases what the elements hold (texts, objects), then the block, and empties the handle.
	static void Free(Array& array)
	{
		if (array.m_Elements)
		{
			if constexpr (std::is_same_v<T, String>)
				for (String& text : array)
					String::Free(text);
			else if constexpr (!std::is_trivially_destructible_v<T>)
				std::destroy_n(array.m_Elements, array.m_Length);
			Memory::FreeHGlobal(array.m_Elements);
		}
		array = {};
	}
};
static_assert(sizeof(Array<uint8_t>) == 24, "an Array is pointer, 64-bit word, 32-bit length, 32-bit flag");

} // namespace Tessel
