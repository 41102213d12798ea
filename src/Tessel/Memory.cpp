#include "Tessel/Memory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Tessel::Memory {

void* AllocHGlobal(size_t size)
{
	return std::malloc(size);
}

void FreeHGlobal(void* memory)
{
	std::free(memory);
}

char* StringToCoTaskMemAuto(std::string_view text)
{
	// Managed strings end at their first NUL on the way over; the rest is never copied.
	const size_t length = std::min(text.size(), text.find('\0'));
	auto* block = static_cast<char*>(std::calloc(length + 1, 1));
	if (block && length > 0)
		std::memcpy(block, text.data(), length);
	return block;
}

void FreeCoTaskMem(void* memory)
{
	std::free(memory);
}

} // namespace Tessel::Memory
