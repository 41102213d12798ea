#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Tessel {

// Text crossing the managed boundary by value: NUL-terminated UTF-8 in a C allocator block, owned
// by whoever received it. Plain data on purpose: copies share the block and one owner frees it.
struct String
{
	char* m_Text = nullptr;
	int32_t m_Flag = 0;

	// A new block holding a copy of the text (cut at an embedded NUL).
	static String New(const char* text);
	static String New(std::string_view text);
	// Frees the held block (if any) and empties the handle.
	static void Free(String& string);

	// Frees the held text, then holds a copy of the new one.
	void Assign(std::string_view text);

	bool IsEmpty() const { return m_Text == nullptr; }
	operator std::string() const { return m_Text ? std::string(m_Text) : std::string(); }

	bool operator==(const String& other) const;
	bool operator==(std::string_view other) const;
};
static_assert(sizeof(String) == 16, "a String is a pointer and a 32-bit flag, as managed code lays it out");

} // namespace Tessel
