#pragma once

#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Base.h"

#include <cstdint>
#include <cstring>

namespace Vorna {

// A plain byte block. Copying a Buffer copies the pointer and the size, not the bytes: whoever
// owns the block frees it with Release. Not locked; one thread at a time.
struct Buffer
{
	byte* Data = nullptr;
	uint64_t Size = 0;

	Buffer() = default;
	Buffer(void* data, uint64_t size) : Data(static_cast<byte*>(data)), Size(size) {}

	// Frees the current block, then allocates `size` uninitialised bytes (none for 0). Former
	// contents are lost. Any thread.
	void Allocate(uint64_t size)
	{
		Release();
		Size = size;
		if (size != 0)
			Data = new byte[size];
	}

	// Frees the block and leaves the buffer empty. Any thread.
	void Release()
	{
		delete[] Data;
		Data = nullptr;
		Size = 0;
	}

	// Copies `size` bytes to `offset`. A range past the end is a bug in the caller: fatal.
	void Write(const void* data, uint64_t size, uint64_t offset = 0)
	{
		VN_CORE_VERIFY(offset <= Size && size <= Size - offset, "Buffer overflow!");
		if (size != 0)
			std::memcpy(Data + offset, data, size);
	}

	explicit operator bool() const { return Data != nullptr; }
};

} // namespace Vorna
