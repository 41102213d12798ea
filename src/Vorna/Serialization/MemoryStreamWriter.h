#pragma once

#include "Vorna/Serialization/StreamWriter.h"

namespace Vorna {

// Writes into a caller-owned buffer, which never grows: a write that would cross its end is
// refused whole. The buffer stays with its owner. One thread at a time.
class MemoryStreamWriter : public StreamWriter
{
public:
	// Reallocates the buffer to `size` bytes (contents discarded) when it is smaller.
	MemoryStreamWriter(Buffer& buffer, uint64_t size);

	// True while no write has been refused.
	bool IsStreamGood() const override { return !m_Failed; }
	uint64_t GetStreamPosition() override { return m_Position; }
	// Any position is accepted; the next write checks it.
	void SetStreamPosition(uint64_t position) override { m_Position = position; }
	// Copies the bytes at the position and advances; false, with nothing changed, when they
	// would not fit.
	bool WriteData(const char* data, uint64_t size) override;

private:
	Buffer& m_Buffer;
	uint64_t m_Position = 0;
	bool m_Failed = false;
};

} // namespace Vorna
