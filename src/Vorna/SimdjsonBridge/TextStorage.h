#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace SimdjsonBridge::Detail {

// Storage for the strings decoded from one document. Blocks never move, so every view handed out
// stays valid until Reset; a block is added whenever the current one lacks room, so reading a value
// again costs memory but never writes past the end of a buffer.
class TextStorage
{
public:
	// Forgets every decoded string; the next first block holds at least `expectedBytes`.
	void Reset(size_t expectedBytes);
	// A place for at least `bytes` bytes; null when out of memory.
	uint8_t* Reserve(size_t bytes) { return size_t(m_End - m_Cursor) >= bytes ? m_Cursor : AddBlock(bytes); }
	// Marks the bytes up to `end` (inside the last reservation) as used.
	void Commit(uint8_t* end) { m_Cursor = end; }

private:
	// Starts a new block of at least `bytes`; null when out of memory.
	uint8_t* AddBlock(size_t bytes);

	struct Block
	{
		std::unique_ptr<uint8_t[]> Data;
		size_t Size = 0;
	};

	std::vector<Block> m_Blocks;
	uint8_t* m_Cursor = nullptr;
	uint8_t* m_End = nullptr;
	size_t m_ExpectedBytes = 0;
};

} // namespace SimdjsonBridge::Detail
