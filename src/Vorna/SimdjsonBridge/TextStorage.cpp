#include "Vorna/SimdjsonBridge/TextStorage.h"

#include <algorithm>
#include <new>

namespace SimdjsonBridge::Detail {

void TextStorage::Reset(size_t expectedBytes)
{
	m_ExpectedBytes = expectedBytes;
	// The first block is kept for the next document when it is big enough for a whole pass.
	if (!m_Blocks.empty() && m_Blocks.front().Size >= expectedBytes)
	{
		m_Blocks.resize(1);
		m_Cursor = m_Blocks.front().Data.get();
		m_End = m_Cursor + m_Blocks.front().Size;
		return;
	}
	m_Blocks.clear();
	m_Cursor = nullptr;
	m_End = nullptr;
}

uint8_t* TextStorage::AddBlock(size_t bytes)
{
	const size_t size = std::max(bytes, m_ExpectedBytes);
	std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[size]);
	if (!data)
		return nullptr;
	m_Cursor = data.get();
	m_End = m_Cursor + size;
	m_Blocks.push_back({ std::move(data), size });
	return m_Cursor;
}

} // namespace SimdjsonBridge::Detail
