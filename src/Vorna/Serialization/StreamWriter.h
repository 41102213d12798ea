#pragma once

#include "Vorna/Core/Buffer.h"
#include "Vorna/Serialization/StreamEncoding.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Vorna {

// Destination of every binary file and cache. Values go out in native (little-endian) order
// without padding; strings and byte blocks carry an unsigned 64-bit length, arrays and maps an
// unsigned 32-bit count. Every write reports failure as false and leaves IsStreamGood false.
// A stream belongs to one thread at a time.
class StreamWriter
{
public:
	virtual ~StreamWriter() = default;

	// True while no transfer has failed.
	virtual bool IsStreamGood() const = 0;
	virtual uint64_t GetStreamPosition() = 0;
	virtual void SetStreamPosition(uint64_t position) = 0;
	// Writes all `size` bytes; false when they could not all be written.
	virtual bool WriteData(const char* data, uint64_t size) = 0;

	explicit operator bool() const { return IsStreamGood(); }

	// The 8-byte size (when asked for), then the bytes. False on a failed write.
	bool WriteBuffer(Buffer buffer, bool writeSize = true);
	// `count` zero bytes. False on a failed write.
	bool WriteZero(uint64_t count);
	// The 8-byte length, then the characters, no terminator. False on a failed write.
	bool WriteString(std::string_view string);

	// The raw bytes of a plain value. False on a failed write.
	template<typename T>
	bool WriteRaw(const T& value)
	{
		static_assert(std::is_trivially_copyable_v<T>, "only plain values are written as raw bytes");
		return WriteData(reinterpret_cast<const char*>(&value), sizeof(T));
	}

	// The 4-byte count (when asked for), then each element. False on a failed write.
	template<typename T>
	bool WriteArray(const std::vector<T>& elements, bool writeSize = true)
	{
		if (writeSize && !WriteRaw<uint32_t>(uint32_t(elements.size())))
			return false;
		for (const T& element : elements)
		{
			if (!WriteElement(element))
				return false;
		}
		return true;
	}

	// The 4-byte count (when asked for), then key and value of each entry in iteration order.
	// False on a failed write.
	template<typename Key, typename Value, typename... Rest>
	bool WriteMap(const std::map<Key, Value, Rest...>& map, bool writeSize = true) { return WriteEntries(map, writeSize); }
	template<typename Key, typename Value, typename... Rest>
	bool WriteMap(const std::unordered_map<Key, Value, Rest...>& map, bool writeSize = true) { return WriteEntries(map, writeSize); }

private:
	template<typename T>
	bool WriteElement(const T& element)
	{
		if constexpr (StreamEncoding::IsString<T>)
			return WriteString(element);
		else if constexpr (StreamEncoding::IsPlain<T>)
			return WriteRaw(element);
		else
		{
			T::Serialize(this, element);
			return IsStreamGood();
		}
	}

	template<typename Map>
	bool WriteEntries(const Map& map, bool writeSize)
	{
		if (writeSize && !WriteRaw<uint32_t>(uint32_t(map.size())))
			return false;
		for (const auto& [key, value] : map)
		{
			if (!WriteElement(key) || !WriteElement(value))
				return false;
		}
		return true;
	}
};

} // namespace Vorna
