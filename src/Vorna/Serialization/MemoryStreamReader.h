#pragma once

#include "Vorna/Serialization/StreamReader.h"

namespace Vorna {

// Reads from a caller-owned buffer. A read that would cross its end is refused whole.
// One thread at a time.
class MemoryStreamReader : public StreamReader
{
public:
	explicit MemoryStreamReader(const Buffer& buffer) : m_Buffer(buffer) {}

	// True while no read has been refused.
	bool IsStreamGood() const override { return !m_Failed; }
	uint64_t GetStreamPosition() override { return m_Position; }
	// Any position is accepted; the next read checks it.
	void SetStreamPosition(uint64_t position) override { m_Position = position; }
	// Copies the bytes at the position and advances; false, with nothing changed, when they are
	// not all there.
	bool ReadData(char* destination, uint64_t size) override;
	// The whole buffer's size, wherever the position is.
	uint64_t GetStreamLength() override { return m_Buffer.Size; }
	uint64_t GetRemainingBytes() override;

protected:
	void MarkFailed() override { m_Failed = true; }

private:
	const Buffer& m_Buffer;
	uint64_t m_Position = 0;
	bool m_Failed = false;
};

} // namespace Vorna
