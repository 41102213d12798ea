#include "Vorna/Serialization/MemoryStreamReader.h"
#include "Vorna/Serialization/MemoryStreamWriter.h"

#include <cstring>

namespace Vorna {

namespace {

// Whether [position, position + size) lies inside a block of `total` bytes, without overflow.
bool RangeFits(uint64_t position, uint64_t size, uint64_t total)
{
	return position <= total && size <= total - position;
}

} // namespace

MemoryStreamWriter::MemoryStreamWriter(Buffer& buffer, uint64_t size)
	: m_Buffer(buffer)
{
	if (m_Buffer.Size < size)
		m_Buffer.Allocate(size);
}

bool MemoryStreamWriter::WriteData(const char* data, uint64_t size)
{
	if (!RangeFits(m_Position, size, m_Buffer.Size))
	{
		m_Failed = true;
		return false;
	}
	m_Buffer.Write(data, size, m_Position);
	m_Position += size;
	return true;
}

bool MemoryStreamReader::ReadData(char* destination, uint64_t size)
{
	if (!RangeFits(m_Position, size, m_Buffer.Size))
	{
		m_Failed = true;
		return false;
	}
	if (size != 0)
		std::memcpy(destination, m_Buffer.Data + m_Position, size);
	m_Position += size;
	return true;
}

uint64_t MemoryStreamReader::GetRemainingBytes()
{
	return m_Position < m_Buffer.Size ? m_Buffer.Size - m_Position : 0;
}

} // namespace Vorna
