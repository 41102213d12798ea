#pragma once

#include "Vorna/Core/Buffer.h"
#include "Vorna/Serialization/StreamEncoding.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vorna {

// Source of every binary file and cache, reading the forms StreamWriter writes. Every length or
// count read from the stream is checked against the bytes that remain before anything is
// allocated: a corrupt file gives false and a stream that is no longer good, never a huge
// allocation. A stream belongs to one thread at a time.
class StreamReader
{
public:
	virtual ~StreamReader() = default;

	// True while no transfer has failed.
	virtual bool IsStreamGood() const = 0;
	virtual uint64_t GetStreamPosition() = 0;
	virtual void SetStreamPosition(uint64_t position) = 0;
	// Reads exactly `size` bytes; false (the stream then not good) when fewer were there.
	virtual bool ReadData(char* destination, uint64_t size) = 0;
	// File streams: the bytes from the position to the end; memory streams: the whole buffer.
	virtual uint64_t GetStreamLength() = 0;
	// The bytes from the position to the end.
	virtual uint64_t GetRemainingBytes() = 0;

	explicit operator bool() const { return IsStreamGood(); }

	// Reads the 8-byte size when `size` is 0, then reallocates the buffer and fills it. False,
	// the buffer untouched, when the size is more than the bytes that remain or a read failed.
	bool ReadBuffer(Buffer& buffer, uint64_t size = 0);
	// Reads the 8-byte length and the characters. False, the string untouched, when the length is
	// more than the bytes that remain or a read failed.
	bool ReadString(std::string& string);

	// The raw bytes of a plain value. False on a failed read.
	template<typename T>
	bool ReadRaw(T& value)
	{
		static_assert(std::is_trivially_copyable_v<T>, "only plain values are read as raw bytes");
		return ReadData(reinterpret_cast<char*>(&value), sizeof(T));
	}

	// Reads the 4-byte count when `count` is 0, then the elements in order; a count of 0 empties
	// the vector. False when the count cannot fit in the bytes that remain or a read failed.
	template<typename T>
	bool ReadArray(std::vector<T>& elements, uint32_t count = 0)
	{
		if (count == 0 && !ReadRaw(count))
			return false;
		if (!FitsInRemaining(count, StreamEncoding::MinimumSize<T>()))
			return false;

		elements.resize(count);
		for (T& element : elements)
		{
			if (!ReadElement(element))
				return false;
		}
		return true;
	}

	// Reads the 4-byte count when `count` is 0 (a stored 0 leaves the map as it is), then per
	// entry the key and its value; a repeated key keeps the later value. False when the count
	// cannot fit in the bytes that remain or a read failed.
	template<typename Key, typename Value, typename... Rest>
	bool ReadMap(std::map<Key, Value, Rest...>& map, uint32_t count = 0) { return ReadEntries(map, count); }
	template<typename Key, typename Value, typename... Rest>
	bool ReadMap(std::unordered_map<Key, Value, Rest...>& map, uint32_t count = 0) { return ReadEntries(map, count); }

protected:
	// Records a refused read, so IsStreamGood turns false.
	virtual void MarkFailed() = 0;

private:
	// False (and the stream marked failed) when `count` elements of at least `elementSize` bytes
	// each cannot be in what remains.
	bool FitsInRemaining(uint64_t count, uint64_t elementSize);

	template<typename T>
	bool ReadElement(T& element)
	{
		if constexpr (StreamEncoding::IsString<T>)
			return ReadString(element);
		else if constexpr (StreamEncoding::IsPlain<T>)
			return ReadRaw(element);
		else
		{
			T::Deserialize(this, element);
			return IsStreamGood();
		}
	}

	template<typename Map>
	bool ReadEntries(Map& map, uint32_t count)
	{
		using Key = typename Map::key_type;
		using Value = typename Map::mapped_type;
		if (count == 0)
		{
			if (!ReadRaw(count))
				return false;
			if (count == 0)
				return true;
		}
		if (!FitsInRemaining(count, StreamEncoding::MinimumSize<Key>() + StreamEncoding::MinimumSize<Value>()))
			return false;

		for (uint32_t i = 0; i < count; i++)
		{
			Key key{};
			if (!ReadElement(key) || !ReadElement(map[key]))
				return false;
		}
		return true;
	}
};

} // namespace Vorna
