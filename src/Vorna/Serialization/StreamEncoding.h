#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

namespace Vorna::StreamEncoding {

// How a value is stored inside arrays and maps: strings length-prefixed, plain values as their
// raw bytes, anything else through the type's own static Serialize/Deserialize.
template<typename T>
inline constexpr bool IsString = std::is_same_v<T, std::string>;

template<typename T>
inline constexpr bool IsPlain = !IsString<T> && std::is_trivially_copyable_v<T>;

// The fewest bytes one stored element can take. A count read from a stream is checked against
// the bytes that remain with it, so a corrupt count cannot make a reader allocate without bound.
// A structured type is assumed to write at least one byte.
template<typename T>
constexpr uint64_t MinimumSize()
{
	if constexpr (IsString<T>)
		return sizeof(uint64_t);
	else if constexpr (IsPlain<T>)
		return sizeof(T);
	else
		return 1;
}

} // namespace Vorna::StreamEncoding
