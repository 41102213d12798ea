#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

// The native layouts of values that cross between the engine and managed code. The hosting layer
// adopts these as they stand; both sides read them field by field, so their layout never changes.
namespace Vorna::Script {

// An array handed to managed code: the data pointer and the element count; the two spare fields
// are zero. Memory the engine hands over this way comes from AllocateHostMemory and is freed by
// the receiver with FreeHostMemory.
template<typename T>
struct HostArray
{
	T* Data = nullptr;
	uint64_t Reserved0 = 0;
	int32_t Count = 0;
	uint32_t Reserved1 = 0;
};
static_assert(sizeof(HostArray<uint8_t>) == 24, "HostArray is pointer, 8 spare bytes, 32-bit count, 4 spare bytes");

// Unmanaged memory that managed code may own and free. Null for 0 bytes or when out of memory.
inline void* AllocateHostMemory(uint64_t size)
{
	return size == 0 ? nullptr : std::malloc(size);
}
inline void FreeHostMemory(void* memory)
{
	std::free(memory);
}

// A text shared with managed code: NUL-terminated UTF-8 in host memory. Whoever made one with
// New frees it with Free; an empty handle (null) reads as empty text.
struct HostString
{
	char* Utf8 = nullptr;

	static HostString New(std::string_view text)
	{
		HostString string;
		string.Utf8 = static_cast<char*>(AllocateHostMemory(text.size() + 1));
		if (string.Utf8)
		{
			if (!text.empty())
				std::memcpy(string.Utf8, text.data(), text.size());
			string.Utf8[text.size()] = '\0';
		}
		return string;
	}

	// Frees the text and empties the handle; an empty handle is left alone.
	static void Free(HostString& string)
	{
		FreeHostMemory(string.Utf8);
		string.Utf8 = nullptr;
	}

	std::string ToString() const { return Utf8 ? std::string(Utf8) : std::string(); }
};
static_assert(sizeof(HostString) == sizeof(void*), "HostString is one pointer");

} // namespace Vorna::Script
